/*
 * Keeps rows of figures from chord to chord and draws them, optionally with extender lines for
 * repeated figures. The listener either lets an event claim an old row that shows the same figure
 * or queues it in new_events_; process_music then puts queued events into free rows, starts and
 * ends extenders, and calls create_grobs before add_brackets. rows_ and alignment_ carry the state
 * between steps, and stop_moment_ tells when the current figures run out. Clearing the spanners
 * ends the lines but leaves the rows, whose stored values serve for comparison until drop_rows.
 */
#include "align-interface.hh"
#include "axis-group-interface.hh"
#include "context.hh"
#include "grob-array.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "text-interface.hh"
#include "warn.hh"

#include <vector>

namespace
{
// The event properties that a row keeps from the figure it shows.
char const *const figure_keys[] = {"figure",   "alteration",
                                   "augmented", "diminished",
                                   "augmented-slash", "text"};
// Has to agree with the length of figure_keys and with the initializers of keys and
// Figure_group::values. The order matters too: create_grobs reads the figure at index 0 and the
// text at index 5.
constexpr int key_count = 6;

SCM
figure_key (int i)
{
  static SCM const keys[key_count]
    = {scm_from_utf8_symbol (figure_keys[0]), scm_from_utf8_symbol (figure_keys[1]),
       scm_from_utf8_symbol (figure_keys[2]), scm_from_utf8_symbol (figure_keys[3]),
       scm_from_utf8_symbol (figure_keys[4]), scm_from_utf8_symbol (figure_keys[5])};
  return keys[i];
}

bool
is_true (SCM x)
{
  // Accepts only #t itself. Scheme treats everything but #f as true, so a plain truth test would
  // also accept an empty list.
  return scm_is_eq (x, SCM_BOOL_T);
}
} // namespace

// One row of figures, kept from one chord to the next.
struct Figure_group
{
  Spanner *row_line = nullptr;
  Spanner *extender = nullptr;
  SCM values[key_count] = {SCM_BOOL_F, SCM_BOOL_F, SCM_BOOL_F,
                           SCM_BOOL_F, SCM_BOOL_F, SCM_BOOL_F};
  Item *figure_grob = nullptr;
  Stream_event *event = nullptr;

  bool group_is_equal_to (Stream_event *ev) const
  {
    // All six properties must match by equal?, which compares contents, so separately built but
    // identical markups count as the same. A 6 with another alteration is a different figure.
    for (int i = 0; i < key_count; i++)
      if (scm_is_false (scm_equal_p (values[i], ev->internal_get_property (figure_key (i)))))
        return false;
    return true;
  }
  bool is_continuation () const { return event && group_is_equal_to (event); }
  void clear_values ()
  {
    for (SCM &v : values)
      v = SCM_BOOL_F;
  }
  void assign_from_event (Stream_event *ev, Item *item)
  {
    for (int i = 0; i < key_count; i++)
      values[i] = ev->internal_get_property (figure_key (i));
    figure_grob = item;
  }
};

// Figured bass: a BassFigure per figure, stacked in rows; with extenders
// a figure repeated unchanged is drawn once, with a line under the
// repeats.
class Figured_bass_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Figured_bass_engraver);

public:
  void derived_mark () const override;
  void listen_rest (Stream_event *) { rest_heard_ = true; }
  void listen_bass_figure (Stream_event *ev);
  void start_translation_timestep ();
  void process_music ();
  void stop_translation_timestep ();

private:
  void clear_spanners ();
  void drop_rows () { rows_.clear (); }
  void create_grobs ();
  void add_brackets ();
  void center_continuations (std::vector<Spanner *> const &lines);
  void center_repeated_continuations ();
  bool figures_over () const;

  std::vector<Figure_group> rows_;
  Spanner *alignment_ = nullptr;
  std::vector<Stream_event *> new_events_;
  bool continuing_ = false;
  bool new_event_heard_ = false;
  Moment stop_moment_;
  bool rest_heard_ = false;
};

Figured_bass_engraver::Figured_bass_engraver (Context *c) : Engraver (c) {}

void
Figured_bass_engraver::boot ()
{
  VO_ADD_LISTENER (Figured_bass_engraver, rest);
  VO_ADD_LISTENER (Figured_bass_engraver, bass_figure);
}

void
Figured_bass_engraver::derived_mark () const
{
  for (Figure_group const &g : rows_)
    for (SCM v : g.values)
      scm_gc_mark (v);
}

void
Figured_bass_engraver::listen_bass_figure (Stream_event *ev)
{
  new_event_heard_ = true;
  Moment const now = now_mom ();
  Moment const end = now + get_event_length (ev, now);
  // Keeps the latest end among the figures, so the shortest of them does not end the whole chord.
  if (stop_moment_ < end)
    stop_moment_ = end;

  // An event claims the first free row that shows its figure. Claimed rows are skipped, so two
  // equal figures in a chord take two rows, and a claimed event does not enter new_events_.
  if (!is_true (get_property (ev, "no-continuation"))
      && is_true (get_property (context (), "useBassFigureExtenders")))
    for (Figure_group &g : rows_)
      if (!g.event && g.group_is_equal_to (ev))
        {
          g.event = ev;
          continuing_ = true;
          return;
        }
  new_events_.push_back (ev);
}

// Whether the figures heard so far have ended, outside grace notes.
bool
Figured_bass_engraver::figures_over () const
{
  Moment const now = now_mom ();
  // Grace time before a beat has the main part of that beat and a negative grace part. If the
  // figures end at 1/2, a grace note at 1/2 with grace part -1/8 still falls under them, and they
  // are over at 1/2 itself.
  return !(now.main_part_ < stop_moment_.main_part_)
         && now.grace_part_ >= Rational (0);
}

void
Figured_bass_engraver::start_translation_timestep ()
{
  if (!figures_over ())
    return;
  rest_heard_ = false;
  new_events_.clear ();
  // Frees the rows for the coming chord but keeps their values, which listen_bass_figure compares
  // with the new events.
  for (Figure_group &g : rows_)
    g.event = nullptr;
  continuing_ = false;
}

void
Figured_bass_engraver::stop_translation_timestep ()
{
  if (rows_.empty () || !figures_over ())
    return;
  for (Figure_group const &g : rows_)
    if (g.event)
      return;
  clear_spanners ();
}

void
Figured_bass_engraver::center_continuations (
  std::vector<Spanner *> const &lines)
{
  std::vector<Grob *> left;
  for (auto it = lines.rbegin (); it != lines.rend (); ++it)
    left.push_back ((*it)->get_bound (LEFT));
  // Gives the lines of a run the same set of figures, namely the left bounds of all of them, from
  // the bottom row up. For two rows starting at 6 and 4, both lines get 4 and 6. This replaces the
  // single figure set when the extender was made; an empty run changes nothing.
  for (auto it = lines.rbegin (); it != lines.rend (); ++it)
    {
      SCM const array = Grob_array::make_array ();
      Grob_array *ga = unsmob<Grob_array> (array);
      for (Grob *g : left)
        if (g)
          ga->add (g);
      set_object (*it, "figures", array);
    }
}

void
Figured_bass_engraver::center_repeated_continuations ()
{
  std::vector<Spanner *> run;
  for (Figure_group const &g : rows_)
    {
      Spanner *line = g.extender;
      bool joins = false;
      if (line)
        {
          // A run holds lines from adjacent rows that begin in one column and end in one column.
          // Comparing with the front is enough, since the others were compared with it too. A line
          // lacking a bound does not join an existing run.
          if (run.empty ())
            joins = true;
          else
            {
              Item *l = line->get_bound (LEFT);
              Item *r = line->get_bound (RIGHT);
              Item *fl = run.front ()->get_bound (LEFT);
              Item *fr = run.front ()->get_bound (RIGHT);
              joins = l && r && fl && fr && l->get_column () == fl->get_column ()
                      && r->get_column () == fr->get_column ();
            }
        }
      if (joins)
        run.push_back (line);
      else
        {
          center_continuations (run);
          run.clear ();
        }
    }
  // The last run has no following row to close it.
  center_continuations (run);
}

void
Figured_bass_engraver::clear_spanners ()
{
  // Makes repeated calls harmless: process_music can come here more than once in a step, and only
  // the first call finds an alignment.
  if (!alignment_)
    return;
  announce_end_grob (alignment_, SCM_EOL);
  alignment_ = nullptr;
  // Has to come before the loop below, which forgets the extenders that this reads.
  if (is_true (get_property (context (), "figuredBassCenterContinuations")))
    center_repeated_continuations ();
  for (Figure_group &g : rows_)
    {
      if (g.row_line)
        announce_end_grob (g.row_line, SCM_EOL);
      if (g.extender)
        announce_end_grob (g.extender, SCM_EOL);
      g.row_line = nullptr;
      g.extender = nullptr;
    }
}

void
Figured_bass_engraver::process_music ()
{
  bool const use_extenders
    = is_true (get_property (context (), "useBassFigureExtenders"));
  if (alignment_ && !use_extenders)
    clear_spanners ();

  if ((rest_heard_
       && is_true (get_property (context (), "ignoreFiguredBassRest")))
      || (!continuing_ && new_events_.empty ()))
    {
      clear_spanners ();
      drop_rows ();
      return;
    }

  // The figures last on from an earlier step and are already drawn.
  if (!new_event_heard_)
    return;
  new_event_heard_ = false;
  if (!use_extenders)
    clear_spanners ();
  // No old row was claimed, so the chord shares nothing with the last one and starts with a new
  // alignment and new rows.
  if (!continuing_)
    {
      clear_spanners ();
      drop_rows ();
    }

  size_t k = 0;
  for (Stream_event *ev : new_events_)
    {
      // New figures fill the rows that no event has claimed, from the top, and then add rows.
      // After 6 4 2, a chord 6 5 keeps the 6 in row 0 and puts the 5 in row 1; row 2 stays without
      // an event.
      while (k < rows_.size () && rows_[k].event)
        k++;
      if (k == rows_.size ())
        rows_.emplace_back ();
      rows_[k].event = ev;
      // Removes the figure of the previous chord, so that the new event is not compared with it
      // below.
      rows_[k].clear_values ();
      rows_[k].figure_grob = nullptr;
      k++;
    }

  // Decided before create_grobs, which copies the event into the values and would make any row
  // with an event look like a continuation. Rows that do not continue lose their values, so a
  // later chord cannot claim a figure that is no longer shown.
  std::vector<bool> cont (rows_.size ());
  for (size_t i = 0; i < rows_.size (); i++)
    {
      cont[i] = rows_[i].is_continuation ();
      if (!cont[i])
        rows_[i].clear_values ();
    }

  if (!use_extenders)
    {
      create_grobs ();
      add_brackets ();
      return;
    }

  std::vector<size_t> ended;
  for (size_t i = 0; i < rows_.size (); i++)
    {
      Figure_group &g = rows_[i];
      // The line starts at the first repeat and reaches back to the figure of the chord before,
      // which figure_grob still points to here.
      if (cont[i] && !g.extender)
        {
          g.extender = make_spanner ("BassFigureContinuation", SCM_EOL);
          if (g.figure_grob)
            {
              g.extender->set_bound (LEFT, g.figure_grob);
              Pointer_group_interface::add_grob (
                g.extender, vo_symbol2scm ("figures"), g.figure_grob);
            }
          if (g.row_line)
            g.extender->set_parent (g.row_line, Y);
          g.figure_grob = nullptr;
        }
      else if (!cont[i] && g.extender)
        ended.push_back (i);
    }

  if (is_true (get_property (context (), "figuredBassCenterContinuations")))
    {
      std::vector<Spanner *> run;
      // Splits the ended rows wherever their indices have a gap: rows 0, 1 and 3 give the runs 0,
      // 1 and 3 alone.
      for (size_t j = 0; j < ended.size (); j++)
        {
          if (j && ended[j] != ended[j - 1] + 1)
            {
              center_continuations (run);
              run.clear ();
            }
          run.push_back (rows_[ended[j]].extender);
        }
      center_continuations (run);
    }
  // Must follow the centering, which reads these pointers, and precede create_grobs, which would
  // otherwise stretch the old line to the new figure and hide that figure.
  for (size_t i : ended)
    rows_[i].extender = nullptr;

  create_grobs ();
  add_brackets ();
}

void
Figured_bass_engraver::create_grobs ()
{
  Item *column = unsmob<Item> (get_property (context (), "currentMusicalColumn"));
  if (!alignment_)
    {
      alignment_ = make_spanner ("BassFigureAlignment", SCM_EOL);
      alignment_->set_bound (LEFT, column);
    }
  // Moves on with each chord drawn, while the left bound stays where the alignment began.
  alignment_->set_bound (RIGHT, column);

  SCM const formatter = get_property (context (), "figuredBassFormatter");
  SCM implicit = get_property (context (), "implicitBassFigures");
  // Anything but a list counts as no implicit figures.
  if (scm_is_false (scm_list_p (implicit)))
    implicit = SCM_EOL;

  for (Figure_group &g : rows_)
    {
      if (g.event)
        {
          // A repeated figure gets an item as well, because its extender needs one as right bound.
          Item *item = make_item ("BassFigure", g.event->self_cell ());
          g.assign_from_event (g.event, item);
          if (!g.row_line)
            {
              g.row_line = make_spanner ("BassFigureLine", SCM_EOL);
              g.row_line->set_bound (LEFT, column);
              Align_interface::add_element (alignment_, g.row_line);
            }
          // memq needs a proper list, hence the check above, and compares by identity. An implicit
          // figure is still made and keeps its place in the row, but is not visible.
          if (scm_is_true (scm_memq (g.values[0], implicit)))
            {
              set_property (item, "transparent", SCM_BOOL_T);
              set_property (item, "implicit", SCM_BOOL_T);
            }
          SCM text = g.values[5];
          // Text given as markup in the event takes precedence, and the formatter is not called
          // then. A formatter that fails or returns something else costs a warning at the figure,
          // and the chord is still completed.
          if (!Text_interface::is_markup (text)
              && scm_is_true (scm_procedure_p (formatter)))
            {
              SCM result;
              std::string message;
              if (!vo_call_caught (formatter,
                                   scm_list_3 (g.values[0], g.event->self_cell (),
                                               context ()->self_cell ()),
                                   &result, &message))
                {
                  g.event->warning (
                    _f ("figuredBassFormatter failed: %s", message));
                  result = scm_from_utf8_string ("");
                }
              else if (!Text_interface::is_markup (result))
                {
                  g.event->warning (
                    _ ("figuredBassFormatter did not return a markup"));
                  result = scm_from_utf8_string ("");
                }
              text = result;
            }
          set_property (item, "text", text);
          Axis_group_interface::add_element (g.row_line, item);
        }

      // Only continued rows still have an extender here. For 6 6 6 the first 6 stays visible, the
      // second is hidden and ends the new line, and the third is hidden and moves that end further
      // right.
      if (g.extender && g.figure_grob)
        {
          set_property (g.figure_grob, "transparent", SCM_BOOL_T);
          set_property (g.figure_grob, "text", scm_from_utf8_string ("0"));
          g.extender->set_bound (RIGHT, g.figure_grob);
        }

      // Rows without an event in this chord are extended too.
      if (g.row_line)
        g.row_line->set_bound (RIGHT, column);
    }
}

void
Figured_bass_engraver::add_brackets ()
{
  std::vector<Grob *> encompass;
  bool inside = false;
  for (Figure_group const &g : rows_)
    {
      if (!g.event)
        continue;
      if (is_true (get_property (g.event, "bracket-start")))
        inside = true;
      if (inside && g.figure_grob)
        encompass.push_back (g.figure_grob);
      // The figure with the stop is inside the bracket, as it was collected just above, and so is
      // the one with the start. With a start on row 0 and a stop on row 2, the bracket gets the
      // figures of rows 0 to 2. This relies on create_grobs having set figure_grob.
      if (is_true (get_property (g.event, "bracket-stop")))
        {
          Item *bracket = make_item ("BassFigureBracket", g.event->self_cell ());
          for (Grob *e : encompass)
            Pointer_group_interface::add_grob (bracket,
                                               vo_symbol2scm ("elements"), e);
          encompass.clear ();
          inside = false;
        }
    }
}

VO_ADD_TRANSLATOR (Figured_bass_engraver,
                   /* create */
                   "BassFigure BassFigureAlignment BassFigureBracket "
                   "BassFigureContinuation BassFigureLine ",
                   /* doc */ "Make figured bass numbers.",
                   /* read */
                   "figuredBassAlterationDirection "
                   "figuredBassCenterContinuations figuredBassFormatter "
                   "implicitBassFigures useBassFigureExtenders "
                   "ignoreFiguredBassRest ",
                   /* write */ "");
