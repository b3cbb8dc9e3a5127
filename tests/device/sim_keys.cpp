// The simulator's own command codes, kept in a file of their own: its
// 14-bit helpers share names with the editor's.
#include "sim/Sim_Codes.h"

int sim_inquiry_key() { return sim_cmd::inquiry_key; }
