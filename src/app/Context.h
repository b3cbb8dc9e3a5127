#pragma once

// The process-wide objects. Start-up creates them in the order screen
// (app/Screen_Views.h), configuration store, device object, MIDI transport; tests
// set them up with fakes. Each pointer is null while its object does not
// exist.

class Config_Store;
class PXK;
class Midi_Link;
class Scheduler;

extern Config_Store* cfg;
extern PXK* pxk;
extern Midi_Link* midi;
extern Scheduler* scheduler;

// Start-up settings, written only by the command-line handler.
extern int requested_device_id;  // -1: the device used last time
extern bool autoconnect;
