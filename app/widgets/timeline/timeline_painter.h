#pragma once

#include "models/http/get/dvr_daily_response_model.h"

#include <QPainter>
#include <QSizeF>

namespace merova {

// d: pixels per minute; H: height of the ranges band; Z: zoom level (1..20); marker -1 hides it.
void paintTimeline(QPainter& painter, const QSizeF& size, double pixelsPerMinute,
                   const DvrDailyResponseModel& ranges, double markerPosition, double bandHeight,
                   double zoomLevel);

} // namespace merova
