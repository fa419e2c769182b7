/*
 * Keeps one name spanner running for as long as the name properties hold the same values. Each
 * step compares the properties with the stored names, and a change ends the running spanner and
 * starts another at the same command column. Vertical axis groups are collected all along but
 * handed to a spanner only when it stops, so groups that appear after its start are included. The
 * last spanner is stopped by finalize.
 */
#include "axis-group-interface.hh"
#include "context.hh"
#include "engraver.hh"
#include "page-layout-problem.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "text-interface.hh"

#include <vector>

// Prints the instrument or voice name at the start of every system.
class Instrument_name_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Instrument_name_engraver);

public:
  void process_music ();
  void acknowledge_axis_group (Grob_info info);
  void finalize () override;

private:
  void consider_start_spanner ();
  void start_spanner ();
  void stop_spanner ();

  Spanner *name_spanner_ = nullptr;
  // Scanned members: the names of the running spanner.
  SCM long_name_ = SCM_EOL;
  SCM short_name_ = SCM_EOL;
  // Collected for the whole run, never cleared.
  std::vector<Grob *> spaceable_groups_;
  std::vector<Grob *> other_groups_;
};

Instrument_name_engraver::Instrument_name_engraver (Context *c)
  : Engraver (c)
{
}

void
Instrument_name_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Instrument_name_engraver, axis_group);
}

void
Instrument_name_engraver::process_music ()
{
  consider_start_spanner ();
}

void
Instrument_name_engraver::consider_start_spanner ()
{
  // The vocal names are a fallback for the pair: they are read only when neither instrument name
  // is markup. A long instrument name alone is enough to keep both vocal names out.
  SCM long_text = get_property (this, "instrumentName");
  SCM short_text = get_property (this, "shortInstrumentName");
  if (!Text_interface::is_markup (long_text)
      && !Text_interface::is_markup (short_text))
    {
      long_text = get_property (this, "vocalName");
      short_text = get_property (this, "shortVocalName");
    }
  // With no markup among the names nothing is started, and a spanner already running goes on with
  // its old names.
  if (!Text_interface::is_markup (long_text)
      && !Text_interface::is_markup (short_text))
    return;
  // Names are compared by identity, so setting an equal but newly built markup list also starts a
  // new spanner.
  if (name_spanner_ && scm_is_eq (long_text, long_name_)
      && scm_is_eq (short_text, short_name_))
    return;
  // The old spanner has to stop first, since start_spanner overwrites name_spanner_ and the old
  // one would be left without a right bound and elements.
  if (name_spanner_)
    stop_spanner ();
  long_name_ = long_text;
  short_name_ = short_text;
  start_spanner ();
}

void
Instrument_name_engraver::start_spanner ()
{
  name_spanner_ = make_spanner ("InstrumentName", SCM_EOL);
  Grob *column = unsmob<Grob> (get_property (this, "currentCommandColumn"));
  if (column)
    name_spanner_->set_bound (LEFT, column);
  // The short name goes into the plain text property and the long one into long-text. Either may
  // be something other than markup, as one markup of the two is enough to get here.
  set_property (name_spanner_, "text", short_name_);
  set_property (name_spanner_, "long-text", long_name_);
  if (Grob *system = unsmob<Grob> (get_property (this, "rootSystem")))
    Axis_group_interface::add_element (system, name_spanner_);
  else
    name_spanner_->programming_error ("cannot find root system");
}

void
Instrument_name_engraver::stop_spanner ()
{
  // Spaceable groups are preferred; the others serve only when there are none, so that the name
  // still has something to stand beside.
  if (spaceable_groups_.empty ())
    spaceable_groups_ = other_groups_;
  for (Grob *g : spaceable_groups_)
    Pointer_group_interface::add_grob (name_spanner_,
                                       vo_symbol2scm ("elements"), g);
  Grob *column = unsmob<Grob> (get_property (this, "currentCommandColumn"));
  if (column)
    name_spanner_->set_bound (RIGHT, column);
  // The elements are a set of groups to which the name belongs; their order carries no meaning.
  Pointer_group_interface::set_ordered (name_spanner_,
                                        vo_symbol2scm ("elements"), false);
  name_spanner_ = nullptr;
}

void
Instrument_name_engraver::acknowledge_axis_group (Grob_info info)
{
  Grob *g = info.grob ();
  // Only spanners that group along the vertical axis are of use; items and purely horizontal
  // groups are passed over.
  if (!dynamic_cast<Spanner *> (g) || !Axis_group_interface::has_axis (g, Y))
    return;
  // These are vertical axis groups too, but lines of marks or a whole alignment rather than single
  // staves, so they must not count as what the name belongs to.
  for (char const *iface : {"dynamic-interface", "piano-pedal-interface",
                            "volta-interface", "align-interface"})
    if (g->internal_has_interface (scm_from_utf8_symbol (iface)))
      return;
  if (Page_layout_problem::is_spaceable (g))
    spaceable_groups_.push_back (g);
  else
    other_groups_.push_back (g);
}

void
Instrument_name_engraver::finalize ()
{
  if (name_spanner_)
    stop_spanner ();
}

VO_ADD_TRANSLATOR (Instrument_name_engraver,
                   /* create */ "InstrumentName ",
                   /* desc */ "Create a system start text for instrument or"
                              " vocal names.",
                   /* read */
                   "currentCommandColumn instrumentName shortInstrumentName"
                   " shortVocalName vocalName ",
                   /* write */ "");
