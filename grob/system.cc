#include "system.hh"

#include "grob-array.hh"
#include "paper-score.hh"
#include "warn.hh"

System::System (SCM basic_props) : Spanner (basic_props) { init_elements (); }

System::System (System const &src) : Spanner (src) { init_elements (); }

void
System::init_elements ()
{
  SCM const array = Grob_array::make_array ();
  all_elements_ = unsmob<Grob_array> (array);
  all_elements_->set_ordered (false);
  set_object (this, "all-elements", array);
}

void
System::derived_mark () const
{
  if (all_elements_)
    {
      std::vector<Grob *> const &v = all_elements_->array ();
      for (vsize i = v.size (); i--;)
        scm_gc_mark (v[i]->self_cell ());
    }
  if (pscore_)
    scm_gc_mark (pscore_->self_cell ());
  Spanner::derived_mark ();
}

void
System::typeset_grob (Grob *g)
{
  if (g->layout ())
    {
      programming_error ("adding element twice");
      return;
    }
  g->set_layout (layout ());
  all_elements_->add (g);
  g->unprotect_self ();
}

Grob *
system_as_grob (System *s)
{
  return s;
}
