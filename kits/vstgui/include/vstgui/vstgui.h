// The GUI kit in one include. Every public header of the kit lives beside this one and
// may also be included on its own.
#pragma once

#include "vstgui/cbaseobject.h"
#include "vstgui/cbitmap.h"
#include "vstgui/cclock.h"
#include "vstgui/cdrawcontext.h"
#include "vstgui/cfont.h"
#include "vstgui/cframe.h"
#include "vstgui/cgraphicspath.h"
#include "vstgui/cgraphicstypes.h"
#include "vstgui/cview.h"
#include "vstgui/cviewcontainer.h"
#include "vstgui/cvstguitimer.h"
