#pragma once

// The three flags that tie a request to its reply. They belong to the
// editor, not to one device object: a new PXK starts with request_pending
// cleared (see PXK's constructor), the others live for the whole run.
// GUI thread only. Defined inline here so the input poll can read
// cancel_requested without linking the device code.

// A dump or reply is outstanding. Set by the hardware-configuration, edit
// buffer, multisetup and arpeggiator requests; cleared by the replies that end
// them (and by an expired program reply timer, so a lost reply never blocks
// later requests).
inline bool request_pending = false;
// The awaited reply has arrived.
inline bool reply_received = false;
// The user cancelled a synchronisation: incoming SysEx is thrown away unread
// and name and pattern requests send nothing. Cleared by every inquiry sent.
inline bool cancel_requested = false;
