#pragma once
// Tracks authored as spline control points, and placing things along them.
#include "platform/RoadBuilder.h"
#include "platform/RoadPath.h"
#include "platform/RoadPlacer.h"
