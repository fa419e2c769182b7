#ifndef PARSER_RUN_HH
#define PARSER_RUN_HH

#include "duration.hh"
#include "file-path.hh"
#include "input.hh"
#include "music.hh"
#include "pitch.hh"
#include "sources.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "vora-lexer.hh"
#include "vora-parser.hh"

#include <string>

// A parser whose lexer has no input: its modes and default duration are
// set by hand.
struct Parser_run
{
  File_path path;
  Sources sources;
  Vora_parser *parser;
  SCM value = SCM_UNSPECIFIED;
  Input location;

  Parser_run () : parser (new Vora_parser (&sources))
  {
    sources.set_path (&path);
    parser->lexer_->set_token_slots (&value, &location);
  }
  ~Parser_run ()
  {
    parser->clear ();
    parser->unprotect_self ();
  }
  Parser_run (Parser_run const &) = delete;
  Parser_run &operator= (Parser_run const &) = delete;

  Vora_lexer *lexer () const { return parser->lexer_; }
};

// Scheme code evaluated in (vora), with the grammar's data loaded.
inline SCM
eval_vora (std::string const &code)
{
  static bool const loaded = [] {
    scm_c_eval_string_in_module (
      "(if (not (defined? 'construct-chord-elements))"
      "    (primitive-load-path \"parser-support.scm\"))",
      Vora::module);
    return true;
  }();
  (void) loaded;
  return scm_c_eval_string_in_module (code.c_str (), Vora::module);
}

// Music as a short tree: the name, then the pitch, duration, drum type,
// text and articulation type, then the nested music.
inline std::string
show_music (SCM x)
{
  Music *m = unsmob<Music> (x);
  if (!m)
    {
      if (Pitch const *p = unsmob<Pitch> (x))
        return p->to_string ();
      if (Duration const *d = unsmob<Duration> (x))
        return d->to_string ();
      if (scm_is_pair (x) || scm_is_null (x))
        {
          std::string s = "[";
          for (SCM l = x; scm_is_pair (l); l = scm_cdr (l))
            s += (l == x ? "" : " ") + show_music (scm_car (l));
          return s + "]";
        }
      return vo_scm_write_string (x);
    }
  std::string s = "(" + m->name ();
  for (char const *key : {"pitch", "duration", "drum-type", "text",
                          "articulation-type"})
    {
      SCM const v = m->internal_get_property (scm_from_utf8_symbol (key));
      if (!scm_is_null (v))
        s += " " + show_music (v);
    }
  for (char const *key : {"element", "elements", "articulations"})
    {
      SCM const v = m->internal_get_property (scm_from_utf8_symbol (key));
      if (!scm_is_null (v))
        s += std::string (" ") + key + ":" + show_music (v);
    }
  return s + ")";
}

#endif // PARSER_RUN_HH
