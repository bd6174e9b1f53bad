/*
 * Deleting the factory through its virtual destructor takes apart everything it owns.
 */
#include "PluginFactory.h"

void PluginFactory::destroy(PluginFactory* factory)
{
    delete factory;
}
