/*
 * Draws a text beside another object, with an optional frame around the object and a line joining
 * the two. The callbacks for items, spanners and height estimates each work out the object's box
 * and the annotation's offset from it, then share internal_balloon_print. An empty list as result
 * means that nothing is drawn.
 */
#include "balloon.hh"

#include "font-interface.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "item.hh"
#include "line-interface.hh"
#include "lookup.hh"
#include "output-def.hh"
#include "spanner.hh"
#include "text-interface.hh"

// BOX is in the coordinates of the annotated object and OFFSET is where ME lies relative to it.
// The parts are laid out in the object's coordinates and moved to those of ME at the end.
Stencil
Balloon_interface::internal_balloon_print (Grob *me, Box box, Offset offset)
{
  SCM const pad = get_property (me, "padding");
  double const padding = scm_is_real (pad) ? scm_to_double (pad) : 0.1;
  box.widen (padding, padding);

  Stencil result;
  if (scm_is_eq (get_property (me, "annotation-balloon"), SCM_BOOL_T))
    result = Lookup::frame (box, 0.1, 0.05);

  // A footnote whose numbering failed has no mark (already reported).
  Stencil text;
  SCM const markup = get_property (me, "text");
  if (Text_interface::is_markup (markup))
    {
      SCM const chain = Font_interface::text_font_alist_chain (me);
      SCM const st = Text_interface::interpret_markup (
        me->layout ()->self_cell (), chain, markup);
      if (Stencil *s = unsmob<Stencil> (st))
        text = *s;
    }

  // On each axis a zero offset centres the text on the box; otherwise it starts from the edge on
  // the side of the offset and grows away from it. For a padded box from -0.1 to 1.1 and an X
  // offset of 2, the anchor is 1.1 and the text's left edge lies at 3.1.
  Offset anchor;
  for (Axis a : {X, Y})
    {
      double const o = offset[a];
      if (o == 0)
        {
          anchor[a] = box[a].center ();
          text.align_to (a, 0);
        }
      else
        {
          Direction const d = o > 0 ? UP : DOWN;
          anchor[a] = box[a][d];
          text.align_to (a, -d);
        }
    }
  Offset const at = anchor + offset;
  if (scm_is_eq (get_property (me, "annotation-line"), SCM_BOOL_T))
    result.add_stencil (Line_interface::line (me, anchor, at));
  text.translate (at);
  result.add_stencil (text);
  // ME already stands at offset, so without this step the shift would count twice. The text edge
  // at 3.1 above becomes 1.1 relative to ME.
  result.translate (-offset);
  return result;
}

VO_MAKE_SCHEME_CALLBACK (Balloon_interface, print, 1);
SCM
Balloon_interface::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Balloon_interface::print");
  // The visibility test concerns only an Item; another kind of grob goes straight on.
  if (Item *it = dynamic_cast<Item *> (me))
    if (!Item::break_visible (it))
      return SCM_EOL;
  Grob *p = me->get_parent (X);
  if (!p)
    return SCM_EOL;
  Offset const off (me->relative_coordinate (p, X),
                    me->relative_coordinate (p, Y));
  Box const b (robust_relative_extent (p, p, X),
               robust_relative_extent (p, p, Y));
  return internal_balloon_print (me, b, off).smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Balloon_interface, print_spanner, 1);
SCM
Balloon_interface::print_spanner (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Balloon_interface::print_spanner");
  Spanner *orig = dynamic_cast<Spanner *> (me->original ());
  if (orig && orig->is_broken ())
    {
      // A broken spanner is annotated once: on its last piece if `spanner-placement' is 1,
      // otherwise on the first. The other pieces return early.
      Spanner_pieces const &pieces = orig->broken_intos ();
      SCM const place = get_property (me, "spanner-placement");
      bool const last = scm_is_integer (place) && scm_to_int (place) == 1;
      if (me != (last ? pieces.back () : pieces.front ()))
        return SCM_EOL;
    }
  Spanner *p = dynamic_cast<Spanner *> (me->get_parent (Y));
  Spanner *sp = dynamic_cast<Spanner *> (me);
  if (!p || !sp || !sp->get_bound (LEFT))
    return SCM_EOL;
  // The X offset is measured from the left bound, the Y offset from the parent spanner, so both
  // must exist.
  Offset const off (me->relative_coordinate (sp->get_bound (LEFT), X),
                    me->relative_coordinate (p, Y));
  Box const b (robust_relative_extent (p, p, X),
               robust_relative_extent (p, p, Y));
  return internal_balloon_print (me, b, off).smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Balloon_interface, pure_height, 3);
SCM
Balloon_interface::pure_height (SCM smob, SCM start_scm, SCM end_scm)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Balloon_interface::pure_height");
  Spanner *p = dynamic_cast<Spanner *> (me->get_parent (Y));
  // The column numbers are checked before from_scm converts them, and a parent that is no longer
  // live gives no estimate.
  if (!p || !p->is_live () || !is_scm<vsize> (start_scm)
      || !is_scm<vsize> (end_scm))
    return SCM_EOL;
  Interval const y
    = p->pure_y_extent (p, from_scm<vsize> (start_scm), from_scm<vsize> (end_scm));
  double const off = me->relative_coordinate (p, Y);
  // Only the Y extent of the result is used, so the box has no width and the X offset is 0. The
  // height thus follows the same rules as the drawing, without asking for horizontal positions.
  Stencil const s = internal_balloon_print (
    me, Box (Interval (0, 0), y), Offset (0, off));
  return interval_to_scm (s.extent (Y));
}

ADD_INTERFACE (Balloon_interface,
               "A collection of routines to put text balloons around an"
               " object.",
               "annotation-balloon annotation-line padding spanner-placement"
               " text ");
