#pragma once
// Every control class a window can hold.

#include "toolkit/gui/buttons.h"
#include "toolkit/gui/control.h"
#include "toolkit/gui/drawn_controls.h"
#include "toolkit/gui/listbox.h"
#include "toolkit/gui/text_controls.h"
