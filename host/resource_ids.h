#pragma once

// Resource numbers of merova.exe, shared by merova.rc and the code that loads them.
#define MEROVA_ICON 101
