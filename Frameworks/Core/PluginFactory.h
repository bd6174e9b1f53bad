#pragma once
/*
 * Abstract factory of the plug-in's parts. It owns the properties, the parameter table, the
 * engine and the core (the last two in the product factory); destroying it takes the whole
 * plug-in apart. Thread of the host's create and close calls.
 */
#include "Parameters.h"
#include "PluginProperties.h"

class DspEngine;
class PluginCore;

class PluginFactory
{
  public:
    /** Builds the product's factory. */
    static PluginFactory* create();
    /** Deletes the factory; nothing for null. */
    static void destroy(PluginFactory* factory);

    virtual ~PluginFactory() = default;
    virtual DspEngine* getDspEngine() = 0;
    /** Builds the core on the first call; the factory owns it. */
    virtual PluginCore* getPluginInstance() = 0;

    const PluginProperties& getProperties() const { return m_properties; }
    Parameters& getParameters() { return m_parameters; }

    PluginFactory(const PluginFactory&) = delete;
    PluginFactory& operator=(const PluginFactory&) = delete;

  protected:
    PluginFactory() = default;

    PluginProperties m_properties;
    Parameters m_parameters;
};
