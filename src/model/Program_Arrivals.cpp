/*
 * Forwards non-empty program images to the registered receiver and drops them when none is set.
 */
#include "model/Program_Arrivals.h"

Program_Receiver program_receiver = nullptr;

void program_arrived(const uint8_t* image, std::size_t length, Program_Origin origin,
                     const std::string& where) {
  if (program_receiver && image && length > 0) program_receiver(image, length, origin, where);
}
