#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "moment.hh"
#include "warn.hh"

// A grid point at every whole multiple of gridInterval.
class Grid_point_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Grid_point_engraver);

public:
  void process_music ();

private:
  bool warned_ = false;
};

Grid_point_engraver::Grid_point_engraver (Context *c) : Engraver (c) {}

void
Grid_point_engraver::boot ()
{
}

void
Grid_point_engraver::process_music ()
{
  Moment const *interval = unsmob<Moment> (get_property (this, "gridInterval"));
  if (!interval)
    return;
  // A division by an interval of no length has no whole multiples.
  if (interval->main_part_ <= Rational (0))
    {
      if (!warned_)
        warning (_ ("gridInterval must be positive; no grid points"));
      warned_ = true;
      return;
    }
  if (now_mom ().main_part_.mod_rat (interval->main_part_) == Rational (0))
    make_item ("GridPoint", SCM_EOL);
}

VO_ADD_TRANSLATOR (Grid_point_engraver,
                   /* create */ "GridPoint ",
                   /* doc */ "Generate grid points.",
                   /* read */ "gridInterval ",
                   /* write */ "");
