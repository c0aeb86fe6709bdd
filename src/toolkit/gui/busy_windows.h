#pragma once
// The windows' side of long work (toolkit/busy.h): the busy pointer, drawing between steps, and
// the user's input dropped until the work is done.

void InstallBusyWindowHooks();
