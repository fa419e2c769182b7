// Lines drawn for grobs: the grob's properties, staff and font as the
// line styles read them.

#include "line-interface.hh"

#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "staff-symbol-referencer.hh"

namespace
{
// Adapter that lets the drawing code for Line_properties work on a grob. It borrows the grob,
// which must outlive it; the functions below build one as a temporary that lasts for a single
// call.
class Grob_line_properties : public Line_properties
{
public:
  explicit Grob_line_properties (Grob *me) : me_ (me) {}

  // Property callbacks run on this read and their values are cached on the grob, so repeated reads
  // are cheap.
  SCM get (SCM sym) const override { return me_->internal_get_property (sym); }
  double staff_space () const override
  {
    return Staff_symbol_referencer::staff_space (me_);
  }
  double line_thickness () const override
  {
    return Staff_symbol_referencer::line_thickness (me_);
  }
  Stencil trill_element () const override
  {
    // The grob's music font, chosen from its font properties.
    Font_metric *font = Font_interface::get_default_font (me_);
    // Without a font the element is an empty stencil.
    return font ? font->find_by_name ("scripts.trill_element") : Stencil ();
  }
  Diagnostics const *where () const override { return me_; }

private:
  Grob *me_;
};
} // namespace

// The adapter argument selects the overload that takes Line_properties, so this call does not
// recurse.
Stencil
Line_interface::line (Grob *me, Offset from, Offset to)
{
  return line (Grob_line_properties (me), from, to);
}

Stencil
Line_interface::make_zigzag_line (Grob *me, Offset from, Offset to)
{
  return make_zigzag_line (Grob_line_properties (me), from, to);
}

Stencil
Line_interface::make_trill_line (Grob *me, Offset from, Offset to)
{
  return make_trill_line (Grob_line_properties (me), from, to);
}

// The two flags are passed on in the order of the end points, FROM first.
Stencil
Line_interface::arrows (Grob *me, Offset from, Offset to, bool from_arrow,
                        bool to_arrow)
{
  return arrows (Grob_line_properties (me), from, to, from_arrow, to_arrow);
}

// The last string lists the properties this interface declares. With type checking on, reading or
// setting a property that no interface of the grob declares is reported, so a new line property
// has to be added here or in another interface of the grob.
ADD_INTERFACE (Line_interface,
               "Generic line objects.  Any object using lines supports this."
               "  The property @code{style} can be @code{line},"
               " @code{dashed-line}, @code{trill}, @code{dotted-line},"
               " @code{zigzag} or @code{none} (a transparent line).\n"
               "\n"
               "For @code{dashed-line}, the length of the dashes is tuned"
               " with @code{dash-fraction}.  If the latter is set to@tie{}0,"
               " a dotted line is produced.",
               "arrow-length arrow-width dash-fraction dash-period style "
               "thickness zigzag-length zigzag-width ");
