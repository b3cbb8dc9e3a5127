#pragma once

#include <string>

// The text of the formatted value display: the value of a parameter in the
// parameter's own unit and vocabulary (note names, cents, dB, pan, Hz and
// seconds from the device's rate tables, tempo note values, filter
// frequencies, semitone hints of patchcord amounts). Which of these a
// parameter takes is the format of its catalogue entry (param_format).
//
// value is truncated toward zero. filter_type is the filter type of the same
// layer, used only for the filter frequency (1538); pass the value shown by
// that layer's filter-type control (-999 when there is none). layer is part
// of the parameter's identity; no rule depends on it beyond the filter type.
std::string formatted_value(int id, int layer, double value, int filter_type);
