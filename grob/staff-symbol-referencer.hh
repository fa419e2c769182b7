#ifndef STAFF_SYMBOL_REFERENCER_HH
#define STAFF_SYMBOL_REFERENCER_HH

#include "grob.hh"

// Relates a grob to the staff it stands on, in staff positions (half
// staff spaces from the staff symbol's reference point).
class Staff_symbol_referencer
{
public:
  static Grob *get_staff_symbol (Grob *me);
  static double staff_space (Grob *me);
  static double line_thickness (Grob *me);
  static double get_position (Grob *me);
  static double pure_get_position (Grob *me);
  static int get_rounded_position (Grob *me);
  static int pure_get_rounded_position (Grob *me);
  static void set_position (Grob *me, double position);
  static void pure_set_position (Grob *me, double position);
  static bool on_line (Grob *me, int position);
  static bool on_staff_line (Grob *me, int position);
  static Interval staff_span (Grob *me);
  static double staff_radius (Grob *me);
  static Interval extent_in_staff (Grob *me);
  static int compare_position (Grob *const &a, Grob *const &b);
  static bool position_less (Grob *const &a, Grob *const &b);
  static bool pure_position_less (Grob *const &a, Grob *const &b);

  VO_DECLARE_SCHEME_CALLBACK (callback, (SCM smob));

private:
  static double internal_get_position (Grob *me, bool pure);
  static void internal_set_position (Grob *me, double position, bool pure);
};

// A position rounded to the nearest integer, halves to the even one; a
// NaN or out-of-range position gives 0 with a programming error.
int rounded_staff_position (double position);

#endif // STAFF_SYMBOL_REFERENCER_HH
