#ifndef STENCIL_HH
#define STENCIL_HH

#include <libguile.h>

#include "box.hh"
#include "smobs.hh"

// A device-independent drawing expression together with its extent.
// Expressions are never changed in place: every operation wraps the
// old expression in a new list.
class Stencil : public Simple_smob<Stencil>
{
  Box dim_;
  SCM expr_;

public:
  Stencil ();
  Stencil (Box const &b, SCM expr);

  SCM expr () const { return expr_; }
  Box extent_box () const { return dim_; }
  Interval extent (Axis a) const { return dim_[a]; }

  bool is_empty () const;
  bool is_empty (Axis a) const;
  void set_empty (bool e);

  void translate (Offset o);
  void translate_axis (double v, Axis a);
  Stencil translated (Offset o) const;
  void scale (double x, double y);
  void rotate_degrees_absolute (double angle, Offset centre);
  void rotate_degrees (double angle, Offset rel);
  void rotate (double angle, Offset rel) { rotate_degrees (angle, rel); }
  void add_stencil (Stencil const &s);
  void add_at_edge (Axis a, Direction d, Stencil const &s, double padding);
  void stack (Axis a, Direction d, Stencil const &s, double padding,
              double mindist);
  void align_to (Axis a, double x);
  Stencil in_color (double r, double g, double b) const;
  Stencil with_outline (Stencil const &outline) const;

  static constexpr char const *type_p_name_ = "vo:stencil?";
};

// Mirror of the program option strict-infinity-checking.
extern bool strict_infinity_checking;

// Sets each improbable coordinate of O (infinite, NaN or beyond 1e6) to
// zero with a programming error; under strict infinity checking then
// raises "Improbable offset." as FNAME.
void zero_improbable_offset (Offset *o, char const *fname);

// Receives the commands and leaves of the output walk, one at a time.
class Stencil_sink
{
public:
  virtual void output (SCM expr) = 0;

protected:
  ~Stencil_sink () = default;
};

void interpret_stencil_expression (SCM expr, Stencil_sink *sink,
                                   Offset offset);

// The registry of heads that Scheme code may build stencils with.
void register_stencil_head (SCM symbol);
bool is_stencil_head (SCM x);
SCM all_stencil_heads ();

// The first list, depth first and a pair's first element before the rest,
// whose first element satisfies PRED; #f when none.  Pairs met twice
// are not searched again, so a cycle counts as no list.
SCM find_first_list (SCM x, bool (*pred) (SCM));
// The first list headed by a number.
SCM get_number_list (SCM x);

#endif // STENCIL_HH
