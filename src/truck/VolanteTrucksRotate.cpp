#include "truck/VolanteTrucksRotate.h"
