#ifndef BREAK_ALIGNMENT_INTERFACE_HH
#define BREAK_ALIGNMENT_INTERFACE_HH

class Grob;

// The prefatory matter of a breakable column, ordered by break-align
// symbol.
class Break_alignment_interface
{
public:
  static void add_element (Grob *me, Grob *toadd);
};

#endif // BREAK_ALIGNMENT_INTERFACE_HH
