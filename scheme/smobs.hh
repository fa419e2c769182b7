#ifndef SMOBS_HH
#define SMOBS_HH

#include "request-limits.hh"
#include "scm-init.hh"
#include "vora-guile.hh"

#include <concepts>
#include <cstddef>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>

// Native classes as Scheme types.  Three families:
//
// - reference objects (class T : public Smob<T>): native heap objects with
//   identity that know their own cell.  Every constructor of T, copy
//   constructors included, calls smobify_self () first thing in its body;
//   until then members hold only immediates.  A new object is protected
//   until unprotect_self ().
// - values (class T : public Simple_smob<T>): smobbed_copy () hands a heap
//   copy to Scheme, unprotected.  Values have no mark hook.
// - cell-resident objects (class T : public Cell_smob<T, N>): no native
//   object; the N Scheme fields live in the cell, and `this' is the cell.
//
// Storage: the objects of reference and value types live in memory that
// the collector scans, owned by their cell (the cell's free hook runs the
// destructor; the collector takes the memory back).  An `SCM' data member
// is therefore seen by the collector without a mark hook; a mark hook is
// needed only for values the collector cannot see: in native containers
// (std::vector, std::map, ...) or in memory from malloc.  Marking through
// scanned members costs nothing per object; a mark hook is a call per
// object and collection, so new classes keep their `SCM' values in members.
//
// A reference class may define its own `SCM mark_smob () const' (mark
// hooks only mark: no allocation, no throw, no unsmob of other objects, no
// global state; they run on the collector's threads, also over an object
// whose constructor has not finished), and every class
// `int print_smob (SCM port, scm_print_state *) const',
// `static SCM equal_p (SCM, SCM)', `static const char *const type_p_name_'
// (the Scheme name of its type predicate) and an apply operation:
// `static constexpr auto smob_apply_ = &T::call;' with, where needed,
// `smob_apply_opt_' and `smob_apply_rest_' (at most three arguments in
// all).
//
// A reference class whose objects mostly own nothing but collector memory
// may declare `static constexpr bool smob_free_on_request_ = true;': its
// type then has no free hook, so its objects are not finalizers that
// every collection walks (and whose growing table forces collections of
// its own); an object that owns native memory calls request_free () in
// its constructors, and is destroyed as the free hook would destroy it.

SCM protect_smob (SCM s);
SCM unprotect_smob (SCM s);

enum class Smob_family
{
  reference,
  value,
  cell
};

// The readable name of a native type ("Grob", "Callback_wrapper<SCM>").
std::string demangled_type_name (std::type_info const &type);
// Writes "#<NAME>" on PORT; returns 1.
int print_smob_default (SCM port, std::string const &name);

template <class T, auto Op>
struct Smob_apply;

// A smob applied from Scheme runs native code as a primitive does: a
// request ended by its limits there goes on as the Scheme error.
template <class T, class C, class... A, SCM (C::*Op) (A...)>
struct Smob_apply<T, Op>
{
  static constexpr int args = sizeof...(A);
  static SCM trampoline (SCM self, A... a)
  {
    return ending_request_as_scheme_error (
      [&] { return (T::smob_object (self)->*Op) (a...); });
  }
};

template <class T, class C, class... A, SCM (C::*Op) (A...) const>
struct Smob_apply<T, Op>
{
  static constexpr int args = sizeof...(A);
  static SCM trampoline (SCM self, A... a)
  {
    return ending_request_as_scheme_error (
      [&] { return (T::smob_object (self)->*Op) (a...); });
  }
};

template <class T>
class Smob_base
{
public:
  using Smob_class = T;

  static bool is_smob (SCM s)
  {
    (void) &scm_init_;
    return smob_tag_ && SCM_SMOB_PREDICATE (smob_tag_, s);
  }
  static SCM smob_p (SCM s) { return scm_from_bool (is_smob (s)); }
  // The object of S (for cell-resident types the cell itself), or null
  // when S is not a T smob or its cell holds no object.  unsmob<D> for a
  // class D derived from T casts dynamically.
  template <class U = T>
  static U *unsmob (SCM s);
  static T *smob_object (SCM s)
  {
    if (!is_smob (s))
      return nullptr;
    if constexpr (T::smob_family_ == Smob_family::cell)
      return reinterpret_cast<T *> (SCM2PTR (s));
    else
      return reinterpret_cast<T *> (SCM_SMOB_DATA (s));
  }

  static std::string const &smob_name () { return smob_name_; }
  static void init ();

  // Defaults that T may replace with its own of the same name.
  SCM mark_smob () const { return SCM_UNSPECIFIED; }
  int print_smob (SCM port, scm_print_state *) const
  {
    return print_smob_default (port, smob_name_);
  }
  static SCM equal_p (SCM, SCM) { return SCM_BOOL_F; }
  static constexpr char const *type_p_name_ = nullptr;
  static constexpr std::nullptr_t smob_apply_ = nullptr;
  static constexpr int smob_apply_opt_ = 0;
  static constexpr int smob_apply_rest_ = 0;
  static constexpr bool smob_free_on_request_ = false;

protected:
  // A new cell for the object at T.  When T is no block start of the
  // collector's (a base inside a larger object), the cell also holds the
  // block, which keeps the whole object alive.
  static SCM new_cell (T const *t);

  static scm_t_bits smob_tag_;
  static std::string smob_name_;
  // Queues init once per type, from the first file that uses T.
  static Scm_init scm_init_;

  // Deletes the object of a reference or value type's cell.
  static size_t free_trampoline (SCM s);

private:
  static SCM mark_trampoline (SCM s);
  static int print_trampoline (SCM s, SCM port, scm_print_state *p);
};

template <class T>
scm_t_bits Smob_base<T>::smob_tag_ = 0;
template <class T>
std::string Smob_base<T>::smob_name_;
template <class T>
Scm_init Smob_base<T>::scm_init_ (Smob_base<T>::init);

// B as a T, or null.  A class may give its own check as a static
// `T *smob_cast (B *)' (a virtual call, where dynamic_cast walks the
// hierarchy comparing type names); otherwise an object of exactly T is
// told by its type information before the dynamic cast.
template <class T, class B>
inline T *
smob_downcast (B *b)
{
  if constexpr (requires {
                  { T::smob_cast (b) } -> std::same_as<T *>;
                })
    return T::smob_cast (b);
  else
    {
      if (b && typeid (*b).name () == typeid (T).name ())
        return static_cast<T *> (b);
      return dynamic_cast<T *> (b);
    }
}

template <class T>
inline T *
unsmob (SCM s)
{
  using B = typename T::Smob_class;
  if constexpr (std::is_same_v<T, B>)
    return Smob_base<B>::smob_object (s);
  else
    return smob_downcast<T> (Smob_base<B>::smob_object (s));
}

template <class T>
template <class U>
U *
Smob_base<T>::unsmob (SCM s)
{
  return ::unsmob<U> (s);
}

// The T held by X, or the wrong-type error for argument POS of FNAME.
template <class T>
T *
vo_smob_arg (SCM x, int pos, char const *fname)
{
  if (T *t = unsmob<T> (x))
    return t;
  vo_wrong_smob_arg (T::is_smob, x, pos, fname);
}

// Common base of reference objects.
class Smob_core
{
public:
  // The object's own cell.
  SCM self_cell () const
  {
    if (SCM_UNBNDP (self_cell_)) [[unlikely]]
      unwrapped_error ();
    return self_cell_;
  }
  // Whether CELL is this object's own cell: a dead cell that a stale
  // pointer brings back may point at storage already taken for another
  // object, or cleared.
  bool owns_cell (SCM cell) const { return scm_is_eq (self_cell_, cell); }
  // Reference objects alive now.
  static long live_objects () { return live_; }
  // Called where many objects are about to be made; Guile's collector
  // grows its heap itself.
  static void maybe_grow_heap () {}

protected:
  Smob_core () { live_++; }
  // A copy is a new object with a cell of its own.
  Smob_core (Smob_core const &) { live_++; }
  Smob_core &operator= (Smob_core const &) { return *this; }
  ~Smob_core () { live_--; }

  SCM self_cell_ = SCM_UNDEFINED;
  // An object whose destructor never runs is not counted as alive.
  static void uncount () { live_--; }
  static void count () { live_++; }

private:
  [[noreturn]] static void unwrapped_error ();
  static long live_;
};

// Memory that the collector scans, for the objects of smob classes.
void *vo_smob_storage (size_t size);
// The start of the collector's block holding P, or null.
void *vo_smob_storage_base (void const *p);
// Calls FREE with CELL when the collector finds CELL unreachable, at the
// next run of the finalizers.
void vo_register_cell_free (SCM cell, size_t (*free) (SCM));

template <class T>
class Smob : public Smob_core, public Smob_base<T>
{
public:
  static constexpr Smob_family smob_family_ = Smob_family::reference;

  // Reference objects are made with `new' and owned by their cell from
  // the constructor on: the memory is the collector's.
  static void *operator new (size_t size) { return vo_smob_storage (size); }
  static void operator delete (void *) noexcept {}

  // Releases the constructor's protection once a Scheme owner holds the
  // object; returns the cell.
  SCM unprotect_self () const { return unprotect_smob (self_cell ()); }

protected:
  void smobify_self ();
  // For a class with smob_free_on_request_: this object owns native
  // memory, and is destroyed when its cell is collected.  Once per object,
  // after smobify_self ().
  void request_free () const;
};

template <class T>
void
Smob<T>::smobify_self ()
{
  (void) &Smob_base<T>::scm_init_;
  SCM s = Smob_base<T>::new_cell (static_cast<T *> (this));
  self_cell_ = s;
  protect_smob (s);
  if constexpr (T::smob_free_on_request_)
    Smob_core::uncount ();
}

template <class T>
void
Smob<T>::request_free () const
{
  static_assert (T::smob_free_on_request_);
  Smob_core::count ();
  vo_register_cell_free (self_cell (), &Smob_base<T>::free_trampoline);
}

template <class T>
class Simple_smob : public Smob_base<T>
{
public:
  static constexpr Smob_family smob_family_ = Smob_family::value;

  // A new, unprotected cell holding a heap copy of this value.
  SCM smobbed_copy () const;
};

template <class T>
SCM
Simple_smob<T>::smobbed_copy () const
{
  (void) &Smob_base<T>::scm_init_;
  T *t = new (vo_smob_storage (sizeof (T))) T (*static_cast<T const *> (this));
  return Smob_base<T>::new_cell (t);
}

// N (1 or 2) Scheme fields in the cell itself.  T has no data members.
template <class T, int N>
class Cell_smob : public Smob_base<T>
{
  static_assert (N == 1 || N == 2);

public:
  static constexpr Smob_family smob_family_ = Smob_family::cell;
  static constexpr int smob_fields_ = N;

  SCM self_cell () const
  {
    return SCM_PACK_POINTER (const_cast<Cell_smob *> (this));
  }

protected:
  SCM scm1 () const { return SCM_SMOB_OBJECT_1 (self_cell ()); }
  SCM scm2 () const
  {
    static_assert (N == 2);
    return SCM_SMOB_OBJECT_2 (self_cell ());
  }
  void set_scm1 (SCM x) { SCM_SET_SMOB_OBJECT_1 (self_cell (), x); }
  void set_scm2 (SCM x)
  {
    static_assert (N == 2);
    SCM_SET_SMOB_OBJECT_2 (self_cell (), x);
  }

  static SCM make_cell (SCM a)
  {
    static_assert (N == 1);
    (void) &Smob_base<T>::scm_init_;
    return scm_new_smob (Smob_base<T>::smob_tag_, SCM_UNPACK (a));
  }
  static SCM make_cell (SCM a, SCM b)
  {
    static_assert (N == 2);
    (void) &Smob_base<T>::scm_init_;
    return scm_new_double_smob (Smob_base<T>::smob_tag_, SCM_UNPACK (a),
                                SCM_UNPACK (b), 0);
  }
};

template <class T>
SCM
Smob_base<T>::new_cell (T const *t)
{
  scm_t_bits const data = reinterpret_cast<scm_t_bits> (t);
  void *const block = vo_smob_storage_base (t);
  if (!block || block == static_cast<void const *> (t))
    return scm_new_smob (smob_tag_, data);
  return scm_new_double_smob (smob_tag_, data,
                              reinterpret_cast<scm_t_bits> (block), 0);
}

template <class T>
SCM
Smob_base<T>::mark_trampoline (SCM s)
{
  if constexpr (T::smob_family_ == Smob_family::cell)
    {
      if constexpr (T::smob_fields_ == 2)
        scm_gc_mark (SCM_SMOB_OBJECT_2 (s));
      return SCM_SMOB_OBJECT_1 (s);
    }
  else
    {
      T const *t = reinterpret_cast<T const *> (SCM_SMOB_DATA (s));
      if constexpr (T::smob_family_ == Smob_family::reference)
        if (t && !t->owns_cell (s))
          return SCM_UNDEFINED;
      return t ? t->mark_smob () : SCM_UNDEFINED;
    }
}

template <class T>
int
Smob_base<T>::print_trampoline (SCM s, SCM port, scm_print_state *p)
{
  T const *t = smob_object (s);
  return t ? t->print_smob (port, p) : 0;
}

template <class T>
size_t
Smob_base<T>::free_trampoline (SCM s)
{
  T *t = reinterpret_cast<T *> (SCM_SMOB_DATA (s));
  SCM_SET_SMOB_DATA (s, 0);
  // The memory is the collector's: only the destructor runs here.
  if constexpr (T::smob_family_ == Smob_family::reference)
    delete t;
  else
    t->~T ();
  return 0;
}

template <class T>
void
Smob_base<T>::init ()
{
  // The collector may mark the cell of a dead value before the cell is
  // swept, when the value's storage is already another object's: a hook
  // would read that object.  Values keep Scheme values in plain members.
  static_assert (T::smob_family_ != Smob_family::value
                   || std::is_same_v<decltype (&T::mark_smob),
                                     SCM (Smob_base::*) () const>,
                 "a value type has no mark hook");
  smob_name_ = demangled_type_name (typeid (T));
  smob_tag_ = scm_make_smob_type (smob_name_.c_str (), 0);
  // A value with nothing to destroy needs no free hook: the collector
  // takes its memory back, and it never waits in the finalizer queue.
  if constexpr ((T::smob_family_ == Smob_family::reference
                 && !T::smob_free_on_request_)
                || (T::smob_family_ == Smob_family::value
                    && !std::is_trivially_destructible_v<T>))
    scm_set_smob_free (smob_tag_, free_trampoline);
  if constexpr (T::smob_family_ == Smob_family::cell
                || !std::is_same_v<decltype (&T::mark_smob),
                                   SCM (Smob_base::*) () const>)
    scm_set_smob_mark (smob_tag_, mark_trampoline);
  scm_set_smob_print (smob_tag_, print_trampoline);
  if (&T::equal_p != &Smob_base::equal_p)
    scm_set_smob_equalp (smob_tag_, T::equal_p);

  if (char const *name = T::type_p_name_)
    {
      SCM proc = scm_c_define_gsubr (name, 1, 0, 0,
                                     reinterpret_cast<scm_t_subr> (smob_p));
      vo_add_function_documentation (proc, name, "(SCM x)",
                                     "Is @var{x} a @code{" + smob_name_
                                       + "} object?");
      vo_add_plain_predicate (proc, smob_p);
      scm_c_export (name, nullptr);
    }
  vo_add_type_predicate (is_smob, smob_name_);

  if constexpr (!std::is_null_pointer_v<std::remove_cv_t<decltype (T::smob_apply_)>>)
    {
      using Apply = Smob_apply<T, T::smob_apply_>;
      constexpr int req = Apply::args - T::smob_apply_opt_ - T::smob_apply_rest_;
      static_assert (req >= 0 && Apply::args <= 3,
                     "Guile applies smobs with at most three arguments");
      scm_set_smob_apply (smob_tag_,
                          reinterpret_cast<scm_t_subr> (Apply::trampoline),
                          req, T::smob_apply_opt_, T::smob_apply_rest_);
    }
}

#endif // SMOBS_HH
