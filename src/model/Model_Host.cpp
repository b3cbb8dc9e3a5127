/*
 * Defines the shared host pointer, which is null until one is installed.
 */
#include "model/Model_Host.h"

Model_Host* model_host = nullptr;
