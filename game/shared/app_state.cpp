#include "game/shared/app_state.hpp"
