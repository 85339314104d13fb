/*
 * Exports marked symbols when building this library and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(MEROVA_VIDEO_OUTPUT_BUILD)
#define MEROVA_VIDEO_OUTPUT_EXPORT Q_DECL_EXPORT
#else
#define MEROVA_VIDEO_OUTPUT_EXPORT Q_DECL_IMPORT
#endif
