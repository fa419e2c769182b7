#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "warn.hh"

#include <vector>

// Keeps one ledger-line spanner beside each staff symbol and hands it
// whatever may need ledger lines.
class Ledger_line_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Ledger_line_engraver);

public:
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;
  void acknowledge_ledgered (Grob_info info)
  {
    ledgered_grobs_.push_back (info.grob ());
  }
  void acknowledge_staff_symbol (Grob_info info);

private:
  Grob *current_column () const;
  void start_spanner ();
  void stop_spanner ();
  Spanner *span_ = nullptr;
  std::vector<Grob *> ledgered_grobs_;
};

Ledger_line_engraver::Ledger_line_engraver (Context *c) : Engraver (c) {}

void
Ledger_line_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Ledger_line_engraver, ledgered);
  VO_ADD_ACKNOWLEDGER (Ledger_line_engraver, staff_symbol);
}

// The command column of the moment.  A missing bound is never set: a
// spanner then waits for the next step to start.  A context without a
// column maker (no value at all) waits quietly.
Grob *
Ledger_line_engraver::current_column () const
{
  SCM col = get_property (context (), "currentCommandColumn");
  Grob *g = unsmob<Grob> (col);
  if (!g && !scm_is_null (col))
    programming_error ("currentCommandColumn should be a grob: "
                       + vo_scm_write_string (col));
  return g;
}

void
Ledger_line_engraver::start_spanner ()
{
  Grob *col = current_column ();
  if (!col)
    return;
  span_ = make_spanner ("LedgerLineSpanner", SCM_EOL);
  span_->set_bound (LEFT, col);
}

void
Ledger_line_engraver::stop_spanner ()
{
  if (!span_)
    return;
  if (Grob *col = current_column ())
    span_->set_bound (RIGHT, col);
  span_ = nullptr;
}

void
Ledger_line_engraver::process_music ()
{
  if (!span_)
    start_spanner ();
}

void
Ledger_line_engraver::acknowledge_staff_symbol (Grob_info info)
{
  Spanner *staff = to_spanner (info.grob ());
  if (!span_ || (staff && span_->get_bound (LEFT) != staff->get_bound (LEFT)))
    {
      stop_spanner ();
      start_spanner ();
    }
}

void
Ledger_line_engraver::stop_translation_timestep ()
{
  if (span_)
    for (Grob *g : ledgered_grobs_)
      if (!scm_is_eq (get_property (g, "no-ledgers"), SCM_BOOL_T))
        Pointer_group_interface::add_grob (span_, vo_symbol2scm ("note-heads"),
                                           g);
  ledgered_grobs_.clear ();
}

void
Ledger_line_engraver::finalize ()
{
  stop_spanner ();
}

VO_ADD_TRANSLATOR (Ledger_line_engraver,
                   /* create */ "LedgerLineSpanner ",
                   /* doc */ "Create the spanner to draw ledger lines, and"
                   " notices objects that need ledger lines.",
                   /* read */ "",
                   /* write */ "");
