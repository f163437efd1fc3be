// time_of_day.h -- the local time of day, as a windowed backend's clock reads it for the game
#pragma once

// Local seconds since midnight, with the fraction of the second.
float localTimeOfDay();
