/*
 * Gathers the removable groups in the order they are acknowledged and links them once the music is
 * over. For each group, its remove-layer value picks which of the others go into keep-alive-with
 * and which into make-dead-when. The links point one way, from a group to those it depends on, so
 * two groups can have different lists.
 */
#include "engraver.hh"
#include "grob-array.hh"
#include "international.hh"

#include <vector>

// Links the removable staves below the context: one stays in a line while
// another that keeps it alive does.
class Keep_alive_together_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Keep_alive_together_engraver);

public:
  void acknowledge_hara_kiri_group_spanner (Grob_info info);
  void finalize () override;

private:
  std::vector<Grob *> groups_;
};

Keep_alive_together_engraver::Keep_alive_together_engraver (Context *c)
  : Engraver (c)
{
}

void
Keep_alive_together_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Keep_alive_together_engraver, hara_kiri_group_spanner);
}

void
Keep_alive_together_engraver::acknowledge_hara_kiri_group_spanner (
  Grob_info info)
{
  groups_.push_back (info.grob ());
}

namespace
{
bool
is_integer (SCM v)
{
  return scm_is_true (scm_exact_integer_p (v));
}
} // namespace

void
Keep_alive_together_engraver::finalize ()
{
  SCM const any = vo_symbol2scm ("any");
  SCM const above = vo_symbol2scm ("above");
  SCM const below = vo_symbol2scm ("below");
  // Waits for the end because a group may depend on one acknowledged after it. Every ordered pair
  // is looked at, since each group goes by its own remove-layer.
  for (size_t i = 0; i < groups_.size (); i++)
    {
      Grob *const g = groups_[i];
      SCM const layer = get_property (g, "remove-layer");
      // A group with #f gets no links of its own, though it can still be put in the lists of
      // others.
      if (scm_is_false (layer))
        continue;
      SCM const live_scm = Grob_array::make_array ();
      SCM const dead_scm = Grob_array::make_array ();
      Grob_array *live = unsmob<Grob_array> (live_scm);
      Grob_array *dead = unsmob<Grob_array> (dead_scm);
      for (size_t j = 0; j < groups_.size (); j++)
        {
          if (j == i)
            continue;
          Grob *const h = groups_[j];
          // Takes every other group, even one whose own layer is #f.
          if (scm_is_eq (layer, any))
            live->add (h);
          else if (scm_is_eq (layer, above))
            {
              // Neighbours go by order of acknowledgement: the group at index 2 is linked to index
              // 1 only, and the one at index 0 to none.
              if (j + 1 == i)
                live->add (h);
            }
          else if (scm_is_eq (layer, below))
            {
              if (j == i + 1)
                live->add (h);
            }
          else if (scm_is_symbol (layer))
            g->warning (_f ("unknown remove-layer value `%s'",
                            vo_symbol2string (layer).c_str ()));
          else if (is_integer (layer))
            {
              // Equal numbers keep each other alive, and a lower number makes a higher one dead.
              // For a group of layer 2, another 2 goes into live, a 1 into dead, and a 3 into
              // neither; groups without a number are left out.
              SCM const other = get_property (h, "remove-layer");
              if (!is_integer (other))
                continue;
              if (scm_is_true (scm_num_eq_p (other, layer)))
                live->add (h);
              else if (scm_is_true (scm_less_p (other, layer)))
                dead->add (h);
            }
          else if (scm_is_true (get_property (h, "remove-layer")))
            live->add (h);
        }
      // An empty array is not stored, so a group that depends on no other keeps the property
      // unset.
      if (!live->empty ())
        set_object (g, "keep-alive-with", live_scm);
      if (!dead->empty ())
        set_object (g, "make-dead-when", dead_scm);
      // live and dead are plain pointers into the Scheme objects; this keeps the objects reachable
      // for the collector until the last use of the pointers.
      scm_remember_upto_here_2 (live_scm, dead_scm);
    }
}

VO_ADD_TRANSLATOR (Keep_alive_together_engraver,
                   /* create */ "",
                   /* desc */
                   "This engraver collects all @code{Hara_kiri_group_spanner}s"
                   " that are created in contexts at or below its own.  These"
                   " spanners are then tied together so that one will be"
                   " removed only if all are removed.  For example, if a"
                   " @code{StaffGroup} uses this engraver, then the staves in"
                   " the group will all be visible as long as there is a note"
                   " in at least one of them.",
                   /* read */ "",
                   /* write */ "");
