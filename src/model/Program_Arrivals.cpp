/*
 * Hands an arriving program image to the registered receiver; without one, or without bytes,
 * nothing happens.
 */
#include "model/Program_Arrivals.h"

void program_arrived(const uint8_t* image, std::size_t length, Program_Origin origin,
                     const std::string& where) {
  const Program_Receiver receiver = program_receiver;
  if (receiver && image && length > 0) receiver(image, length, origin, where);
}
