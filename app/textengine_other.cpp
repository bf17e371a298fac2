#include "app/textengine.h"

// The platform's own text drawing is the one the windows were measured with.
void chooseTextEngine() {}
