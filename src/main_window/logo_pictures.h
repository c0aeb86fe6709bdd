#pragma once
// The two logo pictures: the main window's and the about window's. Each is loaded once and kept for
// the run; none while its file is missing.

#include <memory>

#include "toolkit/gui/picture.h"

std::shared_ptr<const Picture> Quorvex100();
std::shared_ptr<const Picture> Quorvex250();
