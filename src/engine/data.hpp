// The six table texts of the shipped story, embedded at build time from
// data/*.txt, each with its length in bytes.
#pragma once

#include <cstddef>

extern const char data_words_txt[];
extern const std::size_t data_words_txt_len;
extern const char data_flags_txt[];
extern const std::size_t data_flags_txt_len;
extern const char data_actions_txt[];
extern const std::size_t data_actions_txt_len;
extern const char data_rooms_txt[];
extern const std::size_t data_rooms_txt_len;
extern const char data_room_ins_txt[];
extern const std::size_t data_room_ins_txt_len;
extern const char data_items_txt[];
extern const std::size_t data_items_txt_len;
