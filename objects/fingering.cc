#include "grob-interface.hh"

// The signs of the fingers and strings that play a note; they need no
// code of their own, only their interfaces.
class Finger
{
};

class String_number
{
};

class Stroke_finger
{
};

ADD_INTERFACE (Finger, "A fingering instruction.", "");

ADD_INTERFACE (String_number, "A string number instruction.", "");

ADD_INTERFACE (Stroke_finger, "A right hand finger instruction.",
               "");
