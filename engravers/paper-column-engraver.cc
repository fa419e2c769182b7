/*
 * The first pair of columns comes from initialize; later typeset steps make theirs at their start,
 * and set_columns publishes both as context properties and hands them to the root system. During a
 * step, events and announced items gather in member lists. process_music turns the events into
 * permissions, penalties and labels on the command column. stop_translation_timestep then stamps
 * the time, sorts the items onto the two columns and withdraws breaks where forbidBreak is set.
 * finalize closes the system at the last command column and applies the last step's break events
 * once more.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "item.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "separation-item.hh"
#include "stream-event.hh"
#include "system.hh"
#include "translator-group.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <string>
#include <vector>

// Makes the two columns of every time step and stamps the command column
// with its break permissions and penalties.
class Paper_column_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Paper_column_engraver);

public:
  void initialize () override;
  void finalize () override;
  void start_translation_timestep ();
  void process_music ();
  void stop_translation_timestep ();

  void listen_break (Stream_event *ev);
  void listen_label (Stream_event *ev);
  void acknowledge_item (Grob_info info);
  void acknowledge_staff_spacing (Grob_info info);
  void acknowledge_note_spacing (Grob_info info);

private:
  void make_columns ();
  void set_columns (Paper_column *command, Paper_column *musical);
  void handle_manual_breaks (bool only_do_permissions);
  void report_overridden_breaks (SCM event_class) const;
  void keep_turns_at_breaks (bool report) const;
  bool skipping () const;

  // Null when the context has no rootSystem; the columns are then still made and published, but no
  // system receives them.
  System *system_ = nullptr;
  // Emptied at the start of a step, not at its end, because finalize reads the last step's events
  // again.
  std::vector<Stream_event *> break_events_;
  std::vector<Stream_event *> label_events_;
  // Number of columns found breakable at the end of their step. While it is zero, forbidBreak has
  // no effect, which keeps the opening column breakable.
  int breaks_ = 0;
  Paper_column *command_column_ = nullptr;
  Paper_column *musical_column_ = nullptr;
  // Items announced since the last typeset step ended, waiting for their column.
  std::vector<Item *> items_;
  // True until the first typeset step has ended: that step uses the pair from initialize instead
  // of making its own.
  bool first_ = true;
  // Tells finalize whether a step made a pair after the one from initialize.
  bool made_columns_ = false;
};

Paper_column_engraver::Paper_column_engraver (Context *c) : Engraver (c) {}

void
Paper_column_engraver::boot ()
{
  VO_ADD_LISTENER (Paper_column_engraver, break);
  VO_ADD_LISTENER (Paper_column_engraver, label);
  VO_ADD_ACKNOWLEDGER (Paper_column_engraver, item);
  VO_ADD_ACKNOWLEDGER (Paper_column_engraver, note_spacing);
  VO_ADD_ACKNOWLEDGER (Paper_column_engraver, staff_spacing);
  // The other engravers bound their grobs by these columns: a score
  // cannot take them away or put other grobs in their place.
  for (char const *sym : {"currentCommandColumn", "currentMusicalColumn"})
    keep_context_property (sym, &is_translator_of<Paper_column_engraver>,
                           "Paper_column_engraver");
}

bool
Paper_column_engraver::skipping () const
{
  return scm_is_eq (get_property (context (), "skipTypesetting"), SCM_BOOL_T);
}

void
Paper_column_engraver::make_columns ()
{
  Paper_column *command = internal_make_column (
    vo_symbol2scm ("NonMusicalPaperColumn"), __FILE__, __LINE__, __func__);
  Paper_column *musical = internal_make_column (vo_symbol2scm ("PaperColumn"),
                                                __FILE__, __LINE__, __func__);
  set_columns (command, musical);
}

// The properties are set before the check for a system, so that other engravers find the columns
// even without one. A null column leaves its property as it was.
void
Paper_column_engraver::set_columns (Paper_column *command,
                                    Paper_column *musical)
{
  command_column_ = command;
  musical_column_ = musical;
  if (command)
    set_property (context (), "currentCommandColumn", command->self_cell ());
  if (musical)
    set_property (context (), "currentMusicalColumn", musical->self_cell ());
  if (!system_)
    return;
  if (command)
    system_->add_column (command);
  if (musical)
    system_->add_column (musical);
}

void
Paper_column_engraver::initialize ()
{
  system_ = unsmob<System> (get_property (context (), "rootSystem"));
  if (!system_)
    programming_error ("Paper_column_engraver without a root system");
  make_columns ();
  if (!command_column_)
    return;
  if (system_)
    system_->set_bound (LEFT, command_column_);
  // Set before the first step's events are handled, so a manual break there can still write over
  // it.
  set_property (command_column_, "line-break-permission",
                vo_symbol2scm ("allow"));
}

void
Paper_column_engraver::listen_break (Stream_event *ev)
{
  break_events_.push_back (ev);
}

void
Paper_column_engraver::listen_label (Stream_event *ev)
{
  label_events_.push_back (ev);
}

void
Paper_column_engraver::acknowledge_item (Grob_info info)
{
  // Spanners are passed over: just items get sorted onto a column.
  if (Item *it = dynamic_cast<Item *> (info.grob ()))
    items_.push_back (it);
}

void
Paper_column_engraver::acknowledge_staff_spacing (Grob_info info)
{
  if (command_column_)
    Pointer_group_interface::add_grob (
      command_column_, vo_symbol2scm ("spacing-wishes"), info.grob ());
}

void
Paper_column_engraver::acknowledge_note_spacing (Grob_info info)
{
  if (musical_column_)
    Pointer_group_interface::add_grob (
      musical_column_, vo_symbol2scm ("spacing-wishes"), info.grob ());
}

// Writes the step's break events to the command column under names built from the event's first
// class: line-break-event gives line-break-permission and line-break-penalty. Events are handled
// in order, so the later of two permissions of one kind stands, while penalties add up. With
// only_do_permissions set, penalties stay untouched; finalize needs that, as process_music has
// already added them once.
void
Paper_column_engraver::handle_manual_breaks (bool only_do_permissions)
{
  if (!command_column_)
    return;
  for (Stream_event *ev : break_events_)
    {
      SCM const classes = get_property (ev, "class");
      SCM const first = scm_is_pair (classes) ? SCM_CAR (classes) : SCM_EOL;
      std::string const name
        = scm_is_symbol (first) ? vo_symbol2string (first) : "";
      std::string::size_type const at = name.rfind ("-event");
      // A name that is nothing but the suffix leaves no prefix to build property names from.
      if (at == 0)
        {
          programming_error (
            "Paper_column_engraver doesn't know about this break-event");
          return;
        }
      std::string const prefix
        = at == std::string::npos ? name : name.substr (0, at);
      SCM const perm_sym
        = scm_from_utf8_symbol ((prefix + "-permission").c_str ());
      SCM const pen_sym = scm_from_utf8_symbol ((prefix + "-penalty").c_str ());

      SCM const cur_pen = command_column_->internal_get_property (pen_sym);
      SCM const pen = get_property (ev, "break-penalty");
      SCM const perm = get_property (ev, "break-permission");
      // Without a numeric penalty the event's permission is stored as given; the empty list
      // forbids the break.
      if (only_do_permissions || !scm_is_real (pen))
        command_column_->internal_set_property (perm_sym, perm);
      else
        {
          // With penalties 100 and then 50 in one step, the first finds no number and stores 0 +
          // 100, the second stores 100 + 50 = 150.
          double const base = scm_is_real (cur_pen) ? scm_to_double (cur_pen)
                                                    : 0.0;
          command_column_->internal_set_property (
            pen_sym, vo_from_double (base + scm_to_double (pen)));
          // A penalty weighs a possible break, so the column has to allow one, whatever permission
          // the event carries.
          command_column_->internal_set_property (perm_sym,
                                                  vo_symbol2scm ("allow"));
        }
    }
}

void
Paper_column_engraver::start_translation_timestep ()
{
  break_events_.clear ();
  // The first step keeps the pair from initialize, and skipped steps go on with the columns that
  // stand.
  if (!first_ && !skipping ())
    {
      make_columns ();
      made_columns_ = true;
    }
}

void
Paper_column_engraver::process_music ()
{
  handle_manual_breaks (false);
  // The first line starts at the first column whatever a \noBreak there
  // says: unbreakable, it would leave the score without lines.
  if (first_ && command_column_
      && !scm_is_symbol (get_property (command_column_, "line-break-permission")))
    set_property (command_column_, "line-break-permission",
                  vo_symbol2scm ("allow"));
  if (command_column_)
    for (Stream_event *ev : label_events_)
      {
        // New labels go to the front: a and then b end up as (b a).
        SCM const labels = get_property (command_column_, "labels");
        set_property (command_column_, "labels",
                      scm_cons (get_property (ev, "page-label"),
                                vo_is_list (labels) ? labels : SCM_EOL));
      }

  // A zero main part marks the start of a measure, whatever the grace part. The column there
  // carries the length of the measure it opens.
  if (!measure_position (context ()).main_part_.sign ())
    {
      Grob *col = unsmob<Grob> (get_property (context (), "currentCommandColumn"));
      if (col)
        set_property (col, "measure-length",
                      Moment (measure_length (context ())).smobbed_copy ());
      else
        programming_error ("No command column?");
    }
}

// A page turn needs a line and a page break at its column.
void
Paper_column_engraver::keep_turns_at_breaks (bool report) const
{
  // Any symbol here asks for a turn; the empty list leaves nothing to withdraw.
  if (scm_is_symbol (get_property (command_column_, "page-turn-permission"))
      && !Paper_column::is_page_breakable (command_column_))
    {
      set_property (command_column_, "page-turn-permission", SCM_EOL);
      if (report)
        report_overridden_breaks (vo_symbol2scm ("page-turn-event"));
    }
}

// The step's breaks that asked for a break where none may be (those of
// EVENT_CLASS only, when it is a symbol), said at their events.
void
Paper_column_engraver::report_overridden_breaks (SCM event_class) const
{
  SCM const force = vo_symbol2scm ("force");
  SCM const allow = vo_symbol2scm ("allow");
  for (Stream_event *ev : break_events_)
    {
      // An event that forbids a break has neither symbol as its permission and gets no warning.
      SCM const perm = get_property (ev, "break-permission");
      if ((!scm_is_symbol (event_class)
           || ev->internal_in_event_class (event_class))
          && (scm_is_eq (perm, force) || scm_is_eq (perm, allow)))
        ev->warning (_ ("forced break was overridden by some other event,"
                        " should you be using bar checks?"));
    }
}

void
Paper_column_engraver::stop_translation_timestep ()
{
  // This returns before anything is cleared, so items_ and first_ carry over to the next typeset
  // step.
  if (skipping () || !command_column_ || !musical_column_)
    return;

  SCM const when = now_mom ().smobbed_copy ();
  set_property (command_column_, "when", when);
  set_property (musical_column_, "when", when);

  SCM const pos = get_property (context (), "measurePosition");
  SCM const bar = get_property (context (), "internalBarNumber");
  if (unsmob<Moment> (pos) && scm_is_exact_integer (bar))
    {
      SCM const loc = scm_cons (bar, pos);
      set_property (command_column_, "rhythmic-location", loc);
      set_property (musical_column_, "rhythmic-location", loc);
    }

  // A parent that is already set stays, so an item placed elsewhere keeps its place; the column
  // picked here still takes part in its separation.
  for (Item *elem : items_)
    {
      Paper_column *col
        = Item::is_non_musical (elem) ? command_column_ : musical_column_;
      if (!elem->get_parent (X))
        elem->set_parent (col, X);
      if (!unsmob<Grob> (get_object (elem, "axis-group-parent-X")))
        set_object (elem, "axis-group-parent-X", col->self_cell ());
      // Accidental placements and arpeggios count conditionally in the column's separation. Single
      // accidentals are not added at all; their placement is.
      if (elem->internal_has_interface (
            vo_symbol2scm ("accidental-placement-interface"))
          || elem->internal_has_interface (vo_symbol2scm ("arpeggio-interface")))
        Separation_item::add_conditional_item (col, elem);
      else if (!elem->internal_has_interface (
                 vo_symbol2scm ("accidental-interface")))
        Separation_item::add_item (col, elem);
    }
  items_.clear ();

  // The three permissions go together, as a page break or turn needs a line break. SCM_BOOL_F is
  // no symbol, so the report covers break events of every class.
  if (scm_is_eq (get_property (context (), "forbidBreak"), SCM_BOOL_T)
      && breaks_)
    {
      set_property (command_column_, "page-turn-permission", SCM_EOL);
      set_property (command_column_, "page-break-permission", SCM_EOL);
      set_property (command_column_, "line-break-permission", SCM_EOL);
      report_overridden_breaks (SCM_BOOL_F);
    }
  else if (Paper_column::is_breakable (command_column_))
    {
      breaks_++;
      if (!(breaks_ % 8))
        progress_indication ("[" + std::to_string (breaks_) + "]", false);
    }
  // Runs after the branch above, so that a turn withdrawn there is already empty here and isn't
  // reported twice.
  keep_turns_at_breaks (true);

  // The flag holds for one step: whoever wants to forbid the next break has to set it again.
  if (Context *score = find_score_context ())
    score->unset_property (vo_symbol2scm ("forbidBreak"));

  first_ = false;
  label_events_.clear ();
}

void
Paper_column_engraver::finalize ()
{
  if (!(breaks_ % 8))
    progress_indication ("[" + std::to_string (breaks_) + "]", false);

  // In a score of one step the only pair is the one from initialize, which is already the left
  // bound. A new pair gives the system a right end of its own, and it gets its time here because
  // no step will stamp it.
  if (!made_columns_)
    {
      make_columns ();
      SCM const when = now_mom ().smobbed_copy ();
      if (command_column_)
        set_property (command_column_, "when", when);
      if (musical_column_)
        set_property (musical_column_, "when", when);
    }

  if (command_column_)
    {
      // Defaults come first and the manual events go over them, so a page break forbidden in the
      // last step stays forbidden. The line break is checked last and allowed again if need be,
      // since the system has to end here.
      SCM const allow = vo_symbol2scm ("allow");
      set_property (command_column_, "page-break-permission", allow);
      set_property (command_column_, "page-turn-permission", allow);
      handle_manual_breaks (true);
      if (!scm_is_symbol (get_property (command_column_, "line-break-permission")))
        set_property (command_column_, "line-break-permission", allow);
      // \noPageBreak at the end forbids the turn there too; a turn asked
      // for there was said in its time step.
      keep_turns_at_breaks (false);
      if (system_)
        system_->set_bound (RIGHT, command_column_);
    }
}

VO_ADD_TRANSLATOR (Paper_column_engraver,
                   /* grobs */ "PaperColumn NonMusicalPaperColumn ",
                   /* desc */
                   "Take care of generating columns.\n\n"
                   "This engraver decides whether a column is breakable.  The"
                   " default is that a column is always breakable.  However,"
                   " every @code{Bar_engraver} that does not have a barline at"
                   " a certain point will set @code{forbidBreaks} in the score"
                   " context to stop line breaks.  In practice, this means that"
                   " you can make a break point by creating a bar line"
                   " (assuming that there are no beams or notes that prevent a"
                   " break point).",
                   /* read */ "forbidBreak ",
                   /* write */
                   "forbidBreak currentCommandColumn currentMusicalColumn ");
