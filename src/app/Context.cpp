/*
 * Starts the shared object pointers null, the requested id at -1.
 */
#include "app/Context.h"

Config_Store* cfg = nullptr;
PXK* pxk = nullptr;
Midi_Link* midi = nullptr;
Scheduler* scheduler = nullptr;

int requested_device_id = -1;
bool autoconnect = true;
