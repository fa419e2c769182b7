/*
 * Carries the parser's calls into Scheme and builds music from what the grammar has read. Calls go
 * through parser_call, which turns most Scheme errors into a report and an undefined result, so
 * callers test for that instead of catching. Above it, make_music_from_simple, reverse_music_list
 * and add_post_events make events and hang post-events on the music before them. The grammar
 * collects lists newest first, and the order in which things are consed here relies on that. The
 * last functions convert durations, chord steps and key lists.
 */
#include "music-helpers.hh"
#include "request-limits.hh"

#include "duration.hh"
#include "international.hh"
#include "misc.hh"
#include "music.hh"
#include "parser.hh"
#include "pitch.hh"
#include "text-interface.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "vora-lexer.hh"
#include "vora-parser.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <vector>

namespace Vora
{
extern Scm_variable f_parser;
} // namespace Vora

namespace
{
// What the body and the handler of one guarded call need. It lives on the stack of parser_call and
// only points to the location, so it must not outlast that call.
struct Call
{
  Vora_parser *parser;
  Input const *where;
  SCM proc;
  SCM args;
};

SCM
apply_body (void *data)
{
  Call const *c = static_cast<Call const *> (data);
  return scm_apply_0 (c->proc, c->args);
}

SCM
call_body (void *data)
{
  Call const *c = static_cast<Call const *> (data);
  // f_location is bound only while the procedure runs, so that the code called can find out where
  // it was called from.
  return scm_c_with_fluid (Vora::f_location, c->where->smobbed_copy (),
                           apply_body, data);
}

void
report (Vora_parser *parser, Input const &where, std::string const &text)
{
  // An error goes to the first place that can take it: the parser given, the current parser, the
  // source location, or the plain error output.
  if (!parser)
    parser = current_parser ();
  if (parser)
    parser->parser_error (where, text);
  else if (where.get_source_file ())
    where.non_fatal_error (text);
  else
    non_fatal_error (text);
}

SCM
call_handler (void *data, SCM key, SCM args)
{
  // A fatal error has to go past this catch, so it is thrown again with its key and arguments
  // unchanged.
  if (scm_is_eq (key, vo_symbol2scm ("vo-fatal")))
    scm_throw (key, args);
  Call const *c = static_cast<Call const *> (data);
  // Passed on after the catch.
  if (request_limits_pass (key, args))
    {
      // The location is copied into the closure, since the call record and the Input it points to
      // may be gone when the message is written.
      note_request_place ([where = *c->where] (std::string const &m) {
        where.non_fatal_error (m);
      });
      return SCM_UNDEFINED;
    }
  report (c->parser, *c->where, vo_error_message (key, args));
  return SCM_UNDEFINED;
}

// The variable NAME of MODULE, bound, or #f.
SCM
bound_variable (SCM module, SCM name)
{
  SCM const var = scm_module_variable (module, name);
  // The order matters: only a real variable may be asked whether it is bound.
  if (scm_is_false (var) || scm_is_false (scm_variable_bound_p (var)))
    return SCM_BOOL_F;
  return var;
}

SCM
call_named (Vora_parser *parser, Input const &where, SCM var, char const *name,
            SCM args)
{
  if (scm_is_false (var))
    {
      report (parser, where, _f ("unbound procedure: %s", name));
      return SCM_UNDEFINED;
    }
  return parser_call (parser, where, scm_variable_ref (var), args);
}

// Music of type NAME made by make-music at WHERE, or #f.
Music *
make_located_music (Vora_parser *parser, Input const &where, char const *name)
{
  SCM const m = parser_call_vora (parser, where, "make-music",
                                  scm_list_1 (scm_from_utf8_symbol (name)));
  Music *music = unsmob<Music> (m);
  if (music)
    music->set_spot (where);
  return music;
}

SCM
note_event (Vora_parser *parser, Input const &where, SCM duration, SCM key,
            SCM value)
{
  Music *m = make_located_music (parser, where, "NoteEvent");
  if (!m)
    return SCM_UNSPECIFIED;
  set_property (m, "duration", duration);
  // A key that is no symbol means the note has a duration and nothing else; make_music_from_simple
  // passes #f for a bare duration.
  if (scm_is_symbol (key))
    m->internal_set_property (key, value);
  return m->self_cell ();
}

// The result of the syntax constructor NAME located at WHERE.
SCM
construct (Vora_parser *parser, Input const &where, char const *name, SCM args)
{
  SCM const m = parser_call_syntax (parser, where, name, args);
  if (Music *music = unsmob<Music> (m))
    music->set_spot (where);
  return m;
}

// An event chord of the post-events EVENTS, where the first one stands.
SCM
event_chord_of (Vora_parser *parser, SCM events)
{
  // Stays an empty location if the first event is no music or has no origin.
  Input where;
  if (Music *first = unsmob<Music> (scm_car (events)))
    if (Input const *origin = first->origin ())
      where = *origin;
  return construct (parser, override_location (parser, where), "event-chord",
                    scm_list_1 (events));
}

// Appends EVENTS in place to the list property SYM of M, so that EVENTS
// becomes its tail; false when the value is no proper list.
bool
append_in_place (Music *m, SCM sym, SCM events)
{
  SCM const old = m->internal_get_property (sym);
  // The length is negative for an improper or circular list, where looking for the last pair would
  // go wrong or not end.
  long const n = scm_ilength (old);
  if (n < 0)
    return false;
  if (!n)
    m->internal_set_property (sym, events);
  else
    scm_set_cdr_x (scm_last_pair (old), events);
  // The list now belongs to the music, and a caller that went on changing EVENTS would change the
  // music too.
  return true;
}

// How many music expressions add_post_events descends through at most.
constexpr size_t max_descent = 10000;
} // namespace

Vora_parser *
current_parser ()
{
  SCM const fluid = Vora::f_parser;
  // Until the variable holds a fluid there is no current parser to find.
  if (!scm_is_true (scm_fluid_p (fluid)))
    return nullptr;
  return unsmob<Vora_parser> (scm_fluid_ref (fluid));
}

// Applies PROC to the list ARGS and returns its value, or undefined after a reported error. An
// ended request is only noted by the handler and raised again here, once the catch has been left.
// PARSER may be null: report then looks for the current one.
SCM
parser_call (Vora_parser *parser, Input const &location, SCM proc, SCM args)
{
  Call c {parser, &location, proc, args};
  SCM const result = scm_c_catch (SCM_BOOL_T, call_body, &c, call_handler, &c,
                                  nullptr, nullptr);
  rethrow_request_ended ();
  return result;
}

SCM
parser_call_vora (Vora_parser *parser, Input const &location,
                  char const *name, SCM args)
{
  SCM const var = bound_variable (Vora::module, scm_from_utf8_symbol (name));
  return call_named (parser, location, var, name, args);
}

SCM
parser_call_syntax (Vora_parser *parser, Input const &location,
                    char const *name, SCM args)
{
  SCM const sym = scm_from_utf8_symbol (name);
  SCM var = bound_variable (Syntax::module, sym);
  // The syntax module comes first, so a constructor there hides one of the same name in the main
  // module.
  if (scm_is_false (var))
    var = bound_variable (Vora::module, sym);
  return call_named (parser, location, var, name, args);
}

bool
parser_accepts (Vora_parser *parser, Input const &location, SCM pred, SCM x)
{
  SCM const answer = parser_call (parser, location, pred, scm_list_1 (x));
  // After an error the answer is undefined, which is not #f; without the second test a failing
  // predicate would accept everything.
  return scm_is_true (answer) && !SCM_UNBNDP (answer);
}

bool
is_key (SCM x)
{
  SCM const var = bound_variable (Vora::module, vo_symbol2scm ("key?"));
  // Without a bound key? procedure, a symbol or an exact integer from 0 up counts as a key.
  if (scm_is_false (var))
    return scm_is_symbol (x)
           || (scm_is_exact_integer (x) && scm_is_false (scm_negative_p (x)));
  return parser_accepts (nullptr, Input (), scm_variable_ref (var), x);
}

Input
override_location (Vora_parser *parser, Input const &location)
{
  if (!parser)
    parser = current_parser ();
  return parser && parser->lexer_ ? parser->lexer_->override_input (location)
                                  : location;
}

// Reads SIMPLE by the current lexer mode and returns it unchanged if that mode makes no music of
// it, so callers must test the result. PARSER must not be null here, unlike in parser_call.
SCM
make_music_from_simple (Vora_parser *parser, Input const &location, SCM simple)
{
  if (unsmob<Music> (simple))
    return simple;
  Vora_lexer *lexer = parser->lexer_;
  if (!lexer)
    return simple;
  Input const where = override_location (parser, location);
  if (scm_is_symbol (simple))
    {
      SCM value = SCM_UNDEFINED;
      // The symbol is looked up as a word. A drum name becomes a note at once in whatever mode; a
      // note name is only replaced by its pitch, and the mode below decides what that becomes.
      int const token = lexer->scan_word (value, simple);
      if (token == DRUM_PITCH)
        return note_event (parser, where,
                           parser->default_duration_.smobbed_copy (),
                           vo_symbol2scm ("drum-type"), value);
      if (token == NOTENAME_PITCH || token == TONICNAME_PITCH)
        simple = value;
    }
  if (lexer->is_note_state ())
    {
      if (unsmob<Pitch> (simple))
        return note_event (parser, where,
                           parser->default_duration_.smobbed_copy (),
                           vo_symbol2scm ("pitch"), simple);
      // In note mode a number stands for a duration: 4 gives a quarter note, while 3 is no power
      // of two and comes back as the number.
      if (scm_is_integer (simple))
        {
          SCM const d = make_duration (simple);
          if (SCM_UNBNDP (d))
            return simple;
          simple = d;
        }
      if (unsmob<Duration> (simple))
        return note_event (parser, where, simple, SCM_BOOL_F, SCM_BOOL_F);
      return simple;
    }
  if (lexer->is_lyric_state ())
    {
      if (Text_interface::is_markup (simple))
        return construct (parser, where, "lyric-event",
                          scm_list_2 (simple,
                                      parser->default_duration_.smobbed_copy ()));
      return simple;
    }
  // A lone pitch in chord mode is the root of a chord with an empty list of modifications.
  if (lexer->is_chord_state () && unsmob<Pitch> (simple))
    return construct (parser, where, "event-chord",
                      scm_list_1 (make_chord_elements (
                        location, simple,
                        parser->default_duration_.smobbed_copy (), SCM_EOL)));
  return simple;
}

// Returns true when EVENTS could not be attached, and false on success or when there is nothing to
// attach. Rhythmic events take them as articulations and chords as elements. Wrappers and
// sequences are descended into, for a sequence through its last element, so events after { c d }
// end up on d.
bool
add_post_events (Music *m, SCM events)
{
  if (scm_ilength (events) <= 0)
    return false;
  // Scheme can make music that contains itself.
  std::vector<Music const *> seen;
  while (m)
    {
      // Stops at music met before and after max_descent steps; both count as not attached.
      if (std::find (seen.begin (), seen.end (), m) != seen.end ()
          || seen.size () >= max_descent)
        return true;
      seen.push_back (m);
      if (is_music_type (m, "rhythmic-event"))
        return !append_in_place (m, vo_symbol2scm ("articulations"), events);
      if (is_music_type (m, "event-chord"))
        return !append_in_place (m, vo_symbol2scm ("elements"), events);
      if (is_music_type (m, "sequential-music"))
        {
          SCM const elements = get_property (m, "elements");
          if (scm_ilength (elements) <= 0)
            return true;
          // If the last element is no music, m becomes null, the loop ends and the events count as
          // unattached.
          m = unsmob<Music> (scm_car (scm_last_pair (elements)));
        }
      else if (is_music_type (m, "music-wrapper-music")
               || is_music_type (m, "time-scaled-music"))
        m = unsmob<Music> (get_property (m, "element"));
      else
        return true;
    }
  return true;
}

// Puts EVENT in front of LIST. A post-event-wrapper is replaced by its elements in their order:
// elements (e1 e2) and LIST (x) give (e1 e2 x). The wrapper's other properties are handed down to
// each element that is music. Anything that is no music leaves LIST as it was.
SCM
post_event_cons (SCM event, SCM list)
{
  Music *wrapper = unsmob<Music> (event);
  if (!wrapper)
    return list;
  if (!is_music_type (wrapper, "post-event-wrapper"))
    return scm_cons (event, list);
  SCM elements = SCM_UNDEFINED;
  SCM tweaks = SCM_UNDEFINED;
  SCM kept = SCM_EOL;
  SCM const props = wrapper->get_property_alist (true);
  for (SCM s = props; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const entry = scm_car (s);
      if (!scm_is_pair (entry))
        continue;
      SCM const key = scm_car (entry);
      // The wrapper's origin is not handed down, so each element keeps its own location.
      if (scm_is_eq (key, vo_symbol2scm ("origin")))
        continue;
      if (SCM_UNBNDP (elements) && scm_is_eq (key, vo_symbol2scm ("elements")))
        elements = scm_cdr (entry);
      else if (SCM_UNBNDP (tweaks) && scm_is_eq (key, vo_symbol2scm ("tweaks")))
        tweaks = scm_cdr (entry);
      else
        kept = scm_cons (entry, kept);
    }
  // A wrapper without elements vanishes, along with its tweaks.
  if (SCM_UNBNDP (elements) || scm_ilength (elements) <= 0)
    return list;
  // The loop consed the entries in reverse; this restores the order in which they are applied
  // below.
  kept = scm_reverse (kept);
  bool const tweaked = !SCM_UNBNDP (tweaks) && scm_ilength (tweaks) > 0;
  SCM result = SCM_EOL;
  for (SCM s = elements; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const e = scm_car (s);
      if (Music *m = unsmob<Music> (e))
        {
          if (tweaked)
            {
              SCM own = get_property (m, "tweaks");
              if (scm_ilength (own) < 0)
                own = SCM_EOL;
              // The wrapper's tweaks go in reversed, ahead of the element's own: (t1 t2) before
              // (o) gives (t2 t1 o).
              set_property (m, "tweaks",
                            scm_append (scm_list_2 (scm_reverse (tweaks), own)));
            }
          for (SCM k = kept; scm_is_pair (k); k = scm_cdr (k))
            if (scm_is_symbol (scm_caar (k)))
              m->internal_set_property (scm_caar (k), scm_cdar (k));
        }
      result = scm_cons (e, result);
    }
  // Both in-place operations work on pairs made in the loop above, so the wrapper's own element
  // list is not touched; LIST becomes the tail of the result.
  return scm_append_x (scm_list_2 (scm_reverse_x (result, SCM_EOL), list));
}

// Turns LIST, newest first, into source order and attaches post-events on the way. Going
// backwards, a post-event is met before the music it follows, so it waits in pending. For c d
// followed by p, LIST is (p d c): p waits, d takes it, and the result is (c d). Entries that are
// no music are dropped.
SCM
reverse_music_list (Vora_parser *parser, Input const &location, SCM list,
                    bool add_chords, bool allow_partial)
{
  if (scm_ilength (list) <= 0)
    return SCM_EOL;
  SCM result = SCM_EOL;
  SCM pending = SCM_EOL;
  SCM unattached = SCM_EOL;
  for (SCM s = list; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const e = scm_car (s);
      Music *m = unsmob<Music> (e);
      if (!m)
        continue;
      if (is_music_type (m, "post-event"))
        {
          pending = post_event_cons (e, pending);
          continue;
        }
      // With nothing pending this returns false, so the car below is taken only from a list that
      // has one.
      if (add_post_events (m, pending))
        {
          unattached = scm_cons (scm_car (pending), unattached);
          // The chord is consed before the music itself and so ends up right after it, where the
          // events stood.
          if (add_chords)
            result = scm_cons (event_chord_of (parser, pending), result);
        }
      result = scm_cons (e, result);
      // Pending has to start afresh, because its pairs may now be part of the music just handled.
      pending = SCM_EOL;
    }
  // What still waits here stood before the first music, or there was no music.
  if (scm_is_pair (pending))
    {
      if (scm_is_null (result) && allow_partial)
        {
          // With ALLOW_PARTIAL the result may be a single music object and not a list: a lone
          // post-event as it is, or several gathered in one PostEvents.
          if (scm_is_null (scm_cdr (pending)))
            return scm_car (pending);
          Music *m = make_located_music (
            parser, override_location (parser, location), "PostEvents");
          if (!m)
            return SCM_UNSPECIFIED;
          set_property (m, "elements", pending);
          return m->self_cell ();
        }
      // scm_append copies the pairs of pending, so the chord made from pending below does not
      // share them with the list of warnings.
      unattached = scm_append (scm_list_2 (pending, unattached));
      if (add_chords)
        result = scm_cons (event_chord_of (parser, pending), result);
    }
  for (SCM s = unattached; scm_is_pair (s); s = scm_cdr (s))
    if (Music *m = unsmob<Music> (scm_car (s)))
      m->warning (_f (add_chords ? "Unattached %s" : "Dropping unattachable %s",
                      m->name ().c_str ()));
  return result;
}

SCM
make_duration (SCM d, int dots, SCM factor)
{
  bool const has_factor = !SCM_UNBNDP (factor);
  // Tells a factor that was left out, which counts as 1, from one that is no rational number,
  // which makes the whole duration undefined.
  if (has_factor && !is_scm<Rational> (factor))
    return SCM_UNDEFINED;
  Rational const f = has_factor ? from_scm<Rational> (factor) : Rational (1);
  if (Duration const *given = unsmob<Duration> (d))
    {
      if (!dots && !has_factor)
        return d;
      if (!dots)
        return given->compressed (f).smobbed_copy ();
      // New dots add to those already there, and the old factor is multiplied in again because the
      // fresh Duration does not have it. One dot and factor 2/3 with DOTS 1 give two dots and
      // factor 2/3.
      Duration const dotted (given->duration_log (),
                             given->dot_count () + dots);
      return dotted.compressed (given->factor () * f).smobbed_copy ();
    }
  if (!is_scm<int> (d))
    return SCM_UNDEFINED;
  int const n = from_scm<int> (d);
  // Only powers of two pass: 8 & 7 is 0 and gives the log 3, while 6 & 5 is 4 and is refused.
  if (n <= 0 || (n & (n - 1)))
    return SCM_UNDEFINED;
  return Duration (intlog2 (n), dots).compressed (f).smobbed_copy ();
}

SCM
make_chord_step (SCM step, Rational alteration)
{
  // The least int is refused because taking 1 from it below would overflow.
  if (!is_scm<int> (step) || from_scm<int> (step) == INT_MIN)
    return SCM_UNDEFINED;
  Pitch p (0, from_scm<int> (step) - 1, alteration);
  // Steps count from 1 and notenames from 0, so step 7 has notename 6. It is lowered by a flat,
  // which makes a plain 7 the minor seventh.
  if (p.get_notename () == 6)
    p = p.transposed (Pitch (0, 0, FLAT_ALTERATION));
  return p.smobbed_copy ();
}

SCM
make_chord_elements (Input const &location, SCM root, SCM duration,
                     SCM modifications)
{
  SCM const elements
    = parser_call_vora (nullptr, location, "construct-chord-elements",
                        scm_list_3 (root, duration, modifications));
  // The length is negative for the undefined result of a failed call too, so a chord that cannot
  // be built becomes an empty list.
  if (scm_ilength (elements) < 0)
    return SCM_EOL;
  for (SCM s = elements; scm_is_pair (s); s = scm_cdr (s))
    if (Music *m = unsmob<Music> (scm_car (s)))
      m->set_spot (location);
  return elements;
}

SCM
make_simple_markup (SCM x)
{
  return x;
}

// One key or string gives a list of one element; a list comes back reversed with its strings
// turned into symbols, so (a "b" 3) gives (3 b a). A single unfit element makes the whole result
// undefined.
SCM
make_reverse_key_list (SCM keys)
{
  if (is_key (keys))
    return scm_list_1 (keys);
  if (scm_is_string (keys))
    return scm_list_1 (scm_string_to_symbol (keys));
  if (scm_ilength (keys) < 0)
    return SCM_UNDEFINED;
  SCM result = SCM_EOL;
  for (SCM s = keys; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const k = scm_car (s);
      if (is_key (k))
        result = scm_cons (k, result);
      else if (scm_is_string (k))
        result = scm_cons (scm_string_to_symbol (k), result);
      else
        return SCM_UNDEFINED;
    }
  return result;
}
