// The little-endian fields live with the ports, below every subsystem.
#pragma once

#include "platform/ByteOrder.h"
