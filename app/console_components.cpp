// Animators and sounds: anim, anim-state, playing, sound, volume. Built without the animation or audio
// library, the commands say so.
#include <cfloat>
#include <variant>

#include "app/console_parts.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"

namespace zr::console_parts {

namespace {

// Shared lookup for the animator commands. Returns null with *error set when the path, the
// component or its controller is missing, so callers can use a non-null result at once.
Animator* animator_at(Console& con, const Args& a, std::string* error) {
  if (a.size() < 2) {
    *error = a[0] + " needs an object";
    return nullptr;
  }
  Object* o = con.find(a[1], error);
  if (!o) return nullptr;
  Animator* anim = o->get<Animator>();
  if (!anim) {
    *error = "object '" + a[1] + "' has no Animator";
    return nullptr;
  }
  // An Animator can exist without a usable controller; the load error, when there is one, is added
  // to explain why.
  if (!anim->loaded()) {
    *error = "the Animator on '" + a[1] + "' has no controller" +
             (anim->load_error().empty() ? std::string() : ": " + anim->load_error());
    return nullptr;
  }
  return anim;
}

bool anim_query(Console& con, const Args& a, json* v, std::string* error) {
  Animator* anim = animator_at(con, a, error);
  if (!anim) return false;
  if (a.size() < 3) {
    *error = usage_error(a).error;
    return false;
  }
  const auto value = anim->parameter(a[2]);
  if (!value) {
    *error = "the controller " + anim->controller + " has no parameter '" + a[2] + "'";
    return false;
  }
  // The JSON value takes the type the variant holds, so a boolean, an integer and a float stay
  // distinct. anim_cmd relies on this to choose a setter.
  std::visit([&](auto x) { *v = x; }, *value);
  return true;
}

// anim PATH PARAM VALUE sets the parameter (a trigger takes true or false).
ConsoleResult anim_cmd(Console& con, const Args& a) {
  // The word VALUE in the usage text lifts the general word limit, so this command has to count
  // for itself.
  if (a.size() > 4) return fail("too many arguments for anim (usage: anim PATH PARAM [VALUE])");
  // Three words print the parameter. With fewer, the query itself reports what is missing.
  if (a.size() < 4) return print_query(con, a);
  json current;
  std::string error;
  // Reading the parameter first proves that it exists and shows its type, which decides how the
  // new value is parsed.
  if (!anim_query(con, a, &current, &error)) return fail(error);
  // The same lookup has just succeeded inside anim_query and no frame has run since, so the result
  // is not tested again.
  Animator* anim = animator_at(con, a, &error);
  const std::string& raw = a[3];
  double d = 0;
  if (current.is_boolean()) {
    if (raw != "true" && raw != "false") return fail(a[2] + " takes true or false");
    anim->set_bool(a[2], raw == "true");
  } else if (current.is_number_integer()) {
    int32_t i = 0;
    if (!parse_int32(raw, &i)) return fail(a[2] + " takes a 32-bit integer");
    anim->set_integer(a[2], i);
  } else {
    // The limits are those of a float, which keeps the narrowing cast below defined.
    if (!parse_number_in(raw, -FLT_MAX, FLT_MAX, &d)) return fail(a[2] + " takes a number");
    anim->set_float(a[2], static_cast<float>(d));
  }
  return ok();
}

// The layer is compared as text, so only a plain 0, or no layer at all, is accepted.
bool anim_state_query(Console& con, const Args& a, json* v, std::string* error) {
  Animator* anim = animator_at(con, a, error);
  if (!anim) return false;
  // Our controllers have a single layer; asking for another is a mistake, not "no state".
  if (a.size() >= 3 && a[2] != "0") {
    *error = "animators have one layer (0); there is no layer " + a[2];
    return false;
  }
  *v = anim->current_state();
  return true;
}

// Looks at every AudioSource on the object, whereas sound reports on the first one only. An object
// without a source is an error rather than false, so a check on the wrong object does not pass
// unnoticed.
bool playing_query(Console& con, const Args& a, json* v, std::string* error) {
  if (a.size() < 2) {
    *error = "playing needs an object";
    return false;
  }
  Object* o = con.find(a[1], error);
  if (!o) return false;
  bool any_source = false, playing = false;
  for (const auto& c : o->components())
    if (auto* s = dynamic_cast<AudioSource*>(c.get())) {
      any_source = true;
      // One-shots count as well: a source whose own clip has stopped still reads as playing while
      // a one-shot sounds.
      playing = playing || s->is_playing() || s->one_shots_playing() > 0;
    }
  if (!any_source) {
    *error = "object '" + a[1] + "' has no AudioSource";
    return false;
  }
  *v = playing;
  return true;
}

// The state of the first AudioSource on an object: one field, or all of them.
bool sound_query(Console& con, const Args& a, json* v, std::string* error) {
  if (a.size() < 2) {
    *error = "sound needs an object";
    return false;
  }
  Object* o = con.find(a[1], error);
  if (!o) return false;
  AudioSource* s = o->get<AudioSource>();
  if (!s) {
    *error = "object '" + a[1] + "' has no AudioSource";
    return false;
  }
  // May be null when the engine has no audio system; held is then false and the other fields still
  // come from the source.
  AudioSystem* sys = con.engine().system<AudioSystem>();
  const audio::StreamStats st = s->stream_stats();
  // The full record is built even for a single field, so the names accepted below are exactly its
  // keys. A new key should also be added to the error text and the usage help.
  json all = {{"playing", s->is_playing()},
              {"paused", s->is_paused()},
              {"held", sys && sys->holding(*s)},
              {"clip", s->clip},
              {"music", s->music},
              {"real_time", s->real_time},
              {"loop", s->loop},
              {"volume", s->applied_volume()},
              {"pitch", s->applied_pitch()},
              {"time", s->time()},
              {"one_shots", s->one_shots_playing()},
              {"chunks", st.chunks_decoded},
              {"loops", st.loops}};
  if (a.size() < 3) {
    *v = all;
    return true;
  }
  // Tested before indexing, because operator[] on a non-const JSON object would insert a null for
  // an unknown name.
  if (!all.contains(a[2])) {
    *error = "sound has no field '" + a[2] + "' (playing, paused, held, clip, music, real_time, loop, volume, pitch, "
             "time, one_shots, chunks, loops)";
    return false;
  }
  *v = all[a[2]];
  return true;
}

// Music and effects volumes of the audio system.
bool volume_query(Console& con, const Args& a, json* v, std::string* error) {
  AudioSystem* sys = con.engine().system<AudioSystem>();
  if (!sys) {
    *error = "there is no audio system";
    return false;
  }
  if (a.size() < 2 || (a[1] != "music" && a[1] != "effects")) {
    *error = "volume needs music or effects";
    return false;
  }
  *v = a[1] == "music" ? sys->music_volume() : sys->effects_volume();
  return true;
}

// With a third word it sets a volume, otherwise it prints one through volume_query. The number is
// checked before the name, so a line with both wrong reports the number.
ConsoleResult volume_cmd(Console& con, const Args& a) {
  if (a.size() < 3) return print_query(con, a);
  AudioSystem* sys = con.engine().system<AudioSystem>();
  if (!sys) return fail("there is no audio system");
  double x;
  // Both ends are allowed: 0 and 1 pass, 1.5 is refused and leaves the volume as it was.
  if (!parse_number_in(a[2], 0, 1, &x)) return fail("volume needs a number from 0 to 1");
  if (a[1] == "music")
    sys->set_music_volume(static_cast<float>(x));
  else if (a[1] == "effects")
    sys->set_effects_volume(static_cast<float>(x));
  else
    return fail("volume needs music or effects");
  return ok();
}

}  // namespace

// Entries with {} as their handler are query-only and get print_query when the table is built.
// anim and volume have both, so they can set a value and still be used in expect and wait-until.
void add_component_commands(Table& t) {
  t["anim"] = {"anim PATH PARAM [VALUE]", "prints an animator parameter, or sets it", anim_cmd, anim_query};
  t["anim-state"] = {"anim-state PATH [LAYER]", "prints the animator's current state", {}, anim_state_query};
  t["playing"] = {"playing PATH", "prints whether a sound plays on the object (its clip or a one-shot)", {},
                  playing_query};
  t["sound"] = {"sound PATH [FIELD]",
                "prints the object's sound: playing, paused, held, clip, music, real_time, loop, volume, pitch, time, "
                "one_shots, chunks, loops",
                {}, sound_query};
  t["volume"] = {"volume music|effects [X]", "prints or sets the music or effects volume (0..1)", volume_cmd,
                 volume_query};
}

}  // namespace zr::console_parts
