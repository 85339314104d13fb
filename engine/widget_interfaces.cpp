// Anchors the meta-objects of the interfaces whose types are widgets in the engine's widget library.
#include "engine/video_output.h"
