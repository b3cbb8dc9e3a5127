#include "app/Screen_Views.h"

Screen_Views current_screen;
