#pragma once
// The vehicle package: car controller, its global settings, the drivers and the dashboard.
#include "platform/DashboardSpeed.h"
#include "platform/PlayerCarDriver.h"
#include "platform/VehicleController.h"
#include "platform/VehicleSettings.h"
#include "platform/WaypointDriver.h"
