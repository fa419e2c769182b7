#ifndef MUSIC_HELPERS_HH
#define MUSIC_HELPERS_HH

#include "input.hh"
#include "rational.hh"

#include <libguile.h>

class Music;
class Vora_parser;

// The parser of the running grammar (%parser), or null.
Vora_parser *current_parser ();

// Calls PROC with the list ARGS while %location holds LOCATION, under a
// catch of every key but vo-fatal: an error is reported at LOCATION with
// the interpreter's text through PARSER (the current parser when null, the
// log without one), raises the error level and gives SCM_UNDEFINED.
SCM parser_call (Vora_parser *parser, Input const &location, SCM proc,
                 SCM args);
// The procedure NAME of (vora), or of the syntax-constructor module (then
// of (vora)), called like parser_call; an unbound name is reported the
// same way.
SCM parser_call_vora (Vora_parser *parser, Input const &location,
                      char const *name, SCM args);
SCM parser_call_syntax (Vora_parser *parser, Input const &location,
                        char const *name, SCM args);
// Whether PRED accepts X, PRED called like parser_call: an error rejects.
bool parser_accepts (Vora_parser *parser, Input const &location, SCM pred,
                     SCM x);

// Whether the data files' key? accepts X.
bool is_key (SCM x);

// LOCATION, or the location that the lexer forces on music made now.
Input override_location (Vora_parser *parser, Input const &location);

// A bare pitch, word, number, duration or text as the music it stands for
// in the lexer's mode; SIMPLE itself when it stands for none.
SCM make_music_from_simple (Vora_parser *parser, Input const &location,
                            SCM simple);
// Appends the list EVENTS to the articulations or elements of M or of the
// music M ends with; true when they found no place.
bool add_post_events (Music *m, SCM events);
// LIST with EVENT, or the elements of the post-event wrapper EVENT, in
// front.
SCM post_event_cons (SCM event, SCM list);
// The music list LIST, newest first, in input order with the post-events
// attached to the music before them.  Unattachable events become event
// chords with ADD_CHORDS and are dropped otherwise; with ALLOW_PARTIAL a
// list of post-events only gives them as one music.
SCM reverse_music_list (Vora_parser *parser, Input const &location, SCM list,
                        bool add_chords, bool allow_partial);
// The duration of the duration or number D with DOTS more dots and its
// factor multiplied by FACTOR; undefined for a number that is not a
// positive power of two in range, or a factor that is no exact rational.
SCM make_duration (SCM d, int dots = 0, SCM factor = SCM_UNDEFINED);
// The pitch of chord step STEP (1 the root) with ALTERATION; a plain
// seventh is minor.
SCM make_chord_step (SCM step, Rational alteration);
// The notes of the chord on ROOT, located at LOCATION.
SCM make_chord_elements (Input const &location, SCM root, SCM duration,
                         SCM modifications);
SCM make_simple_markup (SCM x);
// The key, string or list of keys and strings KEYS as a list of keys in
// reverse order; undefined for anything else.
SCM make_reverse_key_list (SCM keys);

#endif // MUSIC_HELPERS_HH
