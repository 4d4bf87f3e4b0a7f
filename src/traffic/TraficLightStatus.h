/*
 * Three traffic-light states with fixed integer values, red being zero.
 */
#pragma once

enum class TraficLightStatus { red = 0, green = 1, yellow = 2 };
