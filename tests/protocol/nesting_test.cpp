#include <gtest/gtest.h>
#include "sim_rig.h"
