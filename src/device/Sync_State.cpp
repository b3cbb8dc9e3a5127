#include "device/Sync_State.h"

Sync_State sync_state;
