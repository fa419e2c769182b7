/*
 * Drives the parser on texts held in memory and turns what comes out into strings a test can
 * compare. A run swaps the handlers in its lexer for procedures that note their arguments in one
 * Scheme variable, newest call first; `calls` reads that variable back in call order, and `first`
 * and `toplevel_music` do the same for the common cases. The variable belongs to the module, not
 * to the run, and a new recording run empties it, so read one run's calls before making the next.
 */
#include "grammar-run.hh"

#include <gtest/gtest.h>

#include "duration.hh"
#include "guile-init.hh"
#include "music.hh"
#include "pitch.hh"
#include "source-file.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "vora-config.hh"
#include "vora-lexer.hh"

namespace
{
char const *const handler_names[]
  = {"toplevel-book-handler",   "toplevel-bookpart-handler",
     "toplevel-score-handler",  "toplevel-music-handler",
     "toplevel-text-handler",   "book-bookpart-handler",
     "book-score-handler",      "book-music-handler",
     "book-text-handler",       "bookpart-score-handler",
     "bookpart-music-handler",  "bookpart-text-handler",
     "output-def-music-handler", "context-mod-music-handler"};

// Octave 0 prints one quote and octave -1 none: octave 1 gives c'', octave -2 gives c with one
// comma. Of the alteration just the sign shows, so a double sharp prints like a single one.
std::string
show_pitch (Pitch const &p)
{
  std::string s (1, "cdefgab"[p.get_notename ()]);
  Rational const alt = p.get_alteration ();
  if (alt > Rational (0))
    s += "is";
  else if (alt < Rational (0))
    s += "es";
  for (int o = p.get_octave (); o >= 0; o--)
    s += "'";
  for (int o = p.get_octave (); o < -1; o++)
    s += ",";
  return s;
}

std::string
show_duration (Duration const &d)
{
  // The log is a power of two: 2 gives 4, 3 gives 8, and 0 gives 1, the whole note.
  std::string s = std::to_string (1 << d.duration_log ());
  s += std::string (d.dot_count (), '.');
  if (d.factor () != Rational (1))
    s += "*" + d.factor ().to_string ();
  return s;
}

// The properties shown, in this order; pitch and duration bare.
char const *const shown_properties[]
  = {"drum-type",   "absolute-octave", "cautionary",  "force-accidental",
     "text",        "context-type",    "context-id",  "create-new",
     "property-operations", "error-found", "void", "articulations", "digit",
     "direction", "articulation-type", "string-number", "tremolo-type",
     "symbol", "grob-property-path", "grob-value", "value", "change-to-type",
     "change-to-id",
     "figure", "alteration", "bracket-start", "bracket-stop", "augmented",
     "no-continuation", "diminished", "augmented-slash", "tempo-unit",
     "metronome-count", "repeat-count", "associated-context",
     "associated-context-type", "span-direction"};
} // namespace

std::string
show (SCM x)
{
  if (Music *m = unsmob<Music> (x))
    {
      std::string s = "(" + vo_scm_display_string (get_property (m, "name"));
      if (Pitch const *p = unsmob<Pitch> (get_property (m, "pitch")))
        s += " " + show_pitch (*p);
      if (Duration const *d = unsmob<Duration> (get_property (m, "duration")))
        s += " " + show_duration (*d);
      for (char const *name : shown_properties)
        {
          SCM const v = m->internal_get_property (scm_from_utf8_symbol (name));
          // A property that reads as the empty list is left out, while #f is printed.
          if (!scm_is_null (v))
            s += std::string (" ") + name + "=" + show (v);
        }
      SCM const element = get_property (m, "element");
      if (unsmob<Music> (element))
        s += " " + show (element);
      for (SCM e = get_property (m, "elements"); scm_is_pair (e); e = scm_cdr (e))
        s += " " + show (scm_car (e));
      return s + ")";
    }
  if (Pitch const *p = unsmob<Pitch> (x))
    return show_pitch (*p);
  if (Duration const *d = unsmob<Duration> (x))
    return show_duration (*d);
  // scm_ilength is -1 for a dotted or circular list, so a pair such as (baz . 2) goes to the plain
  // Scheme printer below. The empty list goes there too and prints as ().
  if (scm_is_pair (x) && scm_ilength (x) > 0)
    {
      std::string s = "(";
      for (SCM e = x; scm_is_pair (e); e = scm_cdr (e))
        s += (e == x ? "" : " ") + show (scm_car (e));
      return s + ")";
    }
  return vo_scm_write_string (x);
}

SCM
vora_eval (std::string const &code)
{
  return scm_c_eval_string_in_module (code.c_str (), Vora::module);
}

Grammar_run::Grammar_run (bool recording)
  : sources (std::make_shared<Sources> ()),
    capture (std::make_unique<Log_capture> ())
{
  // The data files' input files (shorthands and the like) can be included.
  path.append (std::string (VORA_SOURCE_DATADIR) + "/vo");
  // The sources get a pointer to the member, so the path has to stay in place for as long as they
  // use it; a run cannot be copied.
  sources->set_path (&path);
  parser = new Vora_parser (sources);
  Vora_lexer *lexer = parser->lexer_;
  lexer->pop_state ();
  lexer->push_note_state (vora_eval ("pitchnames"));
  if (!recording)
    return;
  // Each handler records its arguments under its own name; the book
  // score handlers also add to the book, as the data files' do.
  vora_eval ("(define grammar-run-calls '())");
  // The procedure returns its last argument, or *unspecified* if it got none. ADDS is #f or a
  // procedure that is applied to the same arguments once they are noted.
  SCM const make = vora_eval (
    "(lambda (name adds) (lambda args"
    "  (set! grammar-run-calls (cons (cons name args) grammar-run-calls))"
    "  (if adds (apply adds args))"
    "  (if (null? args) *unspecified* (car (last-pair args)))))");
  for (char const *name : handler_names)
    {
      std::string const n (name);
      SCM adds = SCM_BOOL_F;
      if (n == "book-score-handler" || n == "bookpart-score-handler")
        adds = vora_eval ("vo:book-add-score!");
      SCM const sym = scm_from_utf8_symbol (name);
      lexer->set_identifier (sym, scm_call_2 (make, sym, adds));
    }
}

Grammar_run::~Grammar_run ()
{
  // This body runs before the members are destroyed, so the sources and the path still exist while
  // the parser is cleared. Clearing comes before the protection is given up, as the parser may be
  // collected after that.
  parser->clear ();
  parser->unprotect_self ();
  vo_safe_point ();
}

void
Grammar_run::parse (std::string const &text)
{
  parser->parse_string (text);
}

void
Grammar_run::add_source (std::string const &name, std::string const &text)
{
  sources->add (new Source_file (name, text));
}

SCM
Grammar_run::calls (std::string const &name) const
{
  // Consing each match onto the result turns the newest-first order round. The handler's name is
  // dropped, which leaves the argument list.
  SCM result = SCM_EOL;
  SCM const sym = scm_from_utf8_symbol (name.c_str ());
  for (SCM c = vora_eval ("grammar-run-calls"); scm_is_pair (c); c = scm_cdr (c))
    if (scm_is_eq (scm_caar (c), sym))
      result = scm_cons (scm_cdar (c), result);
  return result;
}

SCM
Grammar_run::first (std::string const &name) const
{
  SCM const c = calls (name);
  // With no call there is no argument to return; callers can tell by SCM_UNBNDP.
  if (!scm_is_pair (c))
    return SCM_UNDEFINED;
  return scm_car (scm_last_pair (scm_car (c)));
}

SCM
Grammar_run::lookup (std::string const &name) const
{
  return parser->lexer_->lookup_identifier (name);
}

void
Grammar_run::define (std::string const &name, SCM value)
{
  parser->lexer_->set_identifier (scm_from_utf8_symbol (name.c_str ()), value);
}

std::string
toplevel_music (Grammar_run &run)
{
  std::string s;
  for (SCM c = run.calls ("toplevel-music-handler"); scm_is_pair (c);
       c = scm_cdr (c))
    s += (s.empty () ? "" : " ") + show (scm_caar (c));
  return s;
}

void
check_music_cases (Music_case const *begin, Music_case const *end,
                   std::string const &prelude)
{
  for (Music_case const *c = begin; c != end; ++c)
    {
      Grammar_run run;
      // Prelude and input form one text, so the lines and columns in an expected log count the
      // prelude as well.
      run.parse (prelude + c->input);
      EXPECT_EQ (toplevel_music (run), c->music) << c->input;
      EXPECT_EQ (run.log (), c->log) << c->input;
    }
}
