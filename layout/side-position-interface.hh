#ifndef SIDE_POSITION_INTERFACE_HH
#define SIDE_POSITION_INTERFACE_HH

class Grob;

// Places a grob beside its supports along one axis.
class Side_position_interface
{
public:
  // Adds SUPPORT to the unordered `side-support-elements` of ME.
  static void add_support (Grob *me, Grob *support);
};

#endif // SIDE_POSITION_INTERFACE_HH
