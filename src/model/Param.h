#pragma once

// Parameter ids of the device that the program refers to by name. The ids are
// the synthesizer's own numbering; they go unchanged into parameter edits and
// are the keys of the dump images and of the widget registry.
//
// Ranges are given as first/last pairs; a block of similar ids (controller
// amounts, patchcords, envelope stages) is addressed from its first id.
// Keep this file additive: other parts of the program depend on every name.

namespace Param {

// Marker for an absent value: a parameter missing from an image, a widget with
// nothing to show, a change that is not to be sent.
constexpr int absent = -999;
// Layer argument of a widget that belongs to no layer.
constexpr int no_layer = -2;

// ---- Pseudo-parameters of the editor itself ------------------------------
constexpr int master_volume = 0;  // the main window's master volume knob
constexpr int value_display = 1;  // the numeric display of the last change

// ---- Multisetup: per-channel settings ------------------------------------
constexpr int channel_select = 129;  // the editor's channel buttons; not stored
constexpr int channel_program = 130;
constexpr int channel_volume = 131;
constexpr int channel_pan = 132;
constexpr int channel_mix = 133;
constexpr int channel_arp = 134;
constexpr int channel_midi_enable = 135;
constexpr int channel_program_change = 137;
constexpr int channel_rom = 138;
constexpr int channel_first = 130;  // first per-channel id
constexpr int channel_last = 138;   // last per-channel id

// ---- Multisetup: channels, name ------------------------------------------
constexpr int basic_channel = 139;
constexpr int fx_channel = 140;  // -1 = master effects
constexpr int tempo_channel = 141;
constexpr int setup_name_first = 142;  // 16 name characters, one byte each
constexpr int setup_name_last = 157;

// ---- Multisetup: master settings -----------------------------------------
constexpr int bpm = 257;
constexpr int fx_bypass = 258;
constexpr int master_transpose = 259;
constexpr int master_tune = 260;
constexpr int master_bend_range = 264;
constexpr int velocity_curve = 265;
constexpr int edit_all_layers = 269;
constexpr int superbeats_mode = 271;
constexpr int superbeats_channel = 272;
constexpr int superbeats_trigger_channel = 273;
constexpr int master_riff_rom = 277;
constexpr int master_riff = 278;

// ---- Multisetup: MIDI settings -------------------------------------------
constexpr int midi_mode = 385;  // 0 omni, 1 poly, 2 multi
constexpr int mode_change = 386;
constexpr int setup_number = 388;  // the single byte at offset 74
// The controller numbers assigned to the real-time controllers "A"-"L" and
// the footswitches "1"-"3".
constexpr int realtime_controller_first = 391;  // "A"-"H": 391-398
constexpr int realtime_controller_a = 391;
constexpr int realtime_controller_b = 392;
constexpr int realtime_controller_c = 393;
constexpr int realtime_controller_d = 394;
constexpr int realtime_controller_e = 395;
constexpr int realtime_controller_f = 396;
constexpr int realtime_controller_g = 397;
constexpr int realtime_controller_h = 398;
constexpr int realtime_controller_last = 398;
constexpr int footswitch_first = 399;  // "1"-"3": 399-401
constexpr int footswitch_1 = 399;
constexpr int footswitch_2 = 400;
constexpr int footswitch_3 = 401;
constexpr int footswitch_last = 401;
constexpr int tempo_ctrl_up = 402;
constexpr int tempo_ctrl_down = 403;
constexpr int packet_delay = 405;
constexpr int realtime_controller_i = 406;  // "I"-"L": 406-409
constexpr int realtime_controller_j = 407;
constexpr int realtime_controller_k = 408;
constexpr int realtime_controller_l = 409;
constexpr int long_form_first = 411;  // 411-414 only in long-form multisetups
constexpr int long_form_last = 414;

// ---- Multisetup: master effects (same layout as the program's 1153-1168) --
constexpr int master_fx_first = 513;
constexpr int master_fx_a_type = 513;
constexpr int master_fx_a_decay = 514;
constexpr int master_fx_a_damping = 515;
constexpr int master_fx_b_into_a = 516;
constexpr int master_fx_a_send_1 = 517;
constexpr int master_fx_a_send_2 = 518;
constexpr int master_fx_a_send_3 = 519;
constexpr int master_fx_b_type = 520;
constexpr int master_fx_b_feedback = 521;
constexpr int master_fx_b_lfo_rate = 522;
constexpr int master_fx_b_delay = 523;
constexpr int master_fx_b_send_1 = 524;
constexpr int master_fx_b_send_2 = 525;
constexpr int master_fx_b_send_3 = 526;
constexpr int master_fx_a_send_4 = 527;
constexpr int master_fx_b_send_4 = 528;
constexpr int master_fx_last = 528;

// ---- Multisetup: master arpeggiator --------------------------------------
constexpr int master_arp_first = 641;
constexpr int master_arp_active = 641;
constexpr int master_arp_mode = 642;
constexpr int master_arp_pattern = 643;
constexpr int master_arp_note = 644;
constexpr int master_arp_velocity = 645;
constexpr int master_arp_gate = 646;
constexpr int master_arp_count = 647;
constexpr int master_arp_interval = 648;
constexpr int master_arp_sync = 649;
constexpr int master_arp_pre_delay = 650;
constexpr int master_arp_duration = 651;
constexpr int master_arp_recycle = 652;
constexpr int master_arp_thru = 653;
constexpr int master_arp_latch = 654;
constexpr int master_arp_key_low = 655;
constexpr int master_arp_key_high = 656;
constexpr int master_arp_midi_transmit = 657;
constexpr int master_arp_song_start = 658;
constexpr int master_arp_pattern_speed = 659;
constexpr int master_arp_pattern_rom = 660;
constexpr int master_arp_post_delay = 661;
constexpr int master_arp_last = 661;

// ---- Arpeggiator pattern editing -----------------------------------------
constexpr int pattern_number = 769;
constexpr int pattern_step = 770;
constexpr int pattern_name_first = 771;  // 12 characters
constexpr int pattern_name_last = 782;
constexpr int step_type = 784;  // type or key offset
constexpr int step_velocity = 785;
constexpr int step_duration = 786;
constexpr int step_repeat = 787;

// ---- Selection on the device ---------------------------------------------
constexpr int program_select = 897;  // program of the basic channel
constexpr int layer_select = 898;    // layer edited on the device, -1 = all
constexpr int all_layers = -1;       // value of layer_select for all layers

// ---- Program: name --------------------------------------------------------
constexpr int name_first = 899;  // 16 characters: category, separator, name
constexpr int category_first = 899;
constexpr int category_last = 901;
constexpr int name_separator = 902;
constexpr int name_proper_first = 903;
constexpr int name_last = 914;

// ---- Program: general -----------------------------------------------------
constexpr int program_first = 899;
constexpr int controller_a = 915;  // initial amounts "A"-"H" 915-922
constexpr int controller_h = 922;
constexpr int keyboard_tuning = 923;
constexpr int controller_i = 924;  // "I"-"L" 924-927
constexpr int controller_l = 927;
constexpr int riff = 928;
constexpr int riff_rom = 929;
constexpr int tempo_offset = 930;
constexpr int program_cord_first = 931;  // cord n: source 931+3n, dest 932+3n, amount 933+3n
constexpr int program_cord_count = 12;
constexpr int program_cord_last = 966;
constexpr int extension_first = 967;  // only in the extended dump form
constexpr int extension_last = 970;

// ---- Program: arpeggiator -------------------------------------------------
constexpr int arp_active = 1025;
constexpr int arp_mode = 1026;
constexpr int arp_pattern = 1027;
constexpr int arp_note = 1028;
constexpr int arp_velocity = 1029;
constexpr int arp_gate = 1030;
constexpr int arp_count = 1031;
constexpr int arp_interval = 1032;
constexpr int arp_sync = 1033;
constexpr int arp_pre_delay = 1034;
constexpr int arp_duration = 1035;
constexpr int arp_recycle = 1036;
constexpr int arp_thru = 1037;
constexpr int arp_latch = 1038;
constexpr int arp_key_low = 1039;
constexpr int arp_key_high = 1040;
constexpr int arp_pattern_speed = 1041;
constexpr int arp_pattern_rom = 1042;
constexpr int arp_post_delay = 1043;  // absent from short-form dumps

// ---- Program: effects -----------------------------------------------------
constexpr int fx_first = 1153;
constexpr int fx_a_type = 1153;
constexpr int fx_a_decay = 1154;
constexpr int fx_a_damping = 1155;
constexpr int fx_b_into_a = 1156;
constexpr int fx_a_send_1 = 1157;
constexpr int fx_a_send_2 = 1158;
constexpr int fx_a_send_3 = 1159;
constexpr int fx_b_type = 1160;
constexpr int fx_b_feedback = 1161;
constexpr int fx_b_lfo_rate = 1162;
constexpr int fx_b_delay = 1163;
constexpr int fx_b_send_1 = 1164;
constexpr int fx_b_send_2 = 1165;
constexpr int fx_b_send_3 = 1166;
constexpr int fx_a_send_4 = 1167;
constexpr int fx_b_send_4 = 1168;
constexpr int fx_last = 1168;

// ---- Program: links -------------------------------------------------------
constexpr int link1_program = 1281;
constexpr int link1_volume = 1282;
constexpr int link1_pan = 1283;
constexpr int link1_transpose = 1284;
constexpr int link1_delay = 1285;
constexpr int link1_key_low = 1286;
constexpr int link1_key_high = 1287;
constexpr int link1_velocity_low = 1288;
constexpr int link1_velocity_high = 1289;
constexpr int link2_program = 1290;
constexpr int link2_volume = 1291;
constexpr int link2_pan = 1292;
constexpr int link2_transpose = 1293;
constexpr int link2_delay = 1294;
constexpr int link2_key_low = 1295;
constexpr int link2_key_high = 1296;
constexpr int link2_velocity_low = 1297;
constexpr int link2_velocity_high = 1298;
constexpr int link1_rom = 1299;
constexpr int link2_rom = 1300;
constexpr int program_last = 1300;

// ---- Layer parameters (one value per layer 0-3) ---------------------------
constexpr int layer_first = 1409;
constexpr int instrument = 1409;
constexpr int layer_volume = 1410;
constexpr int layer_pan = 1411;
constexpr int layer_submix = 1412;
constexpr int key_low = 1413;  // key range: low, low fade, high, high fade
constexpr int key_low_fade = 1414;
constexpr int key_high = 1415;
constexpr int key_high_fade = 1416;
constexpr int velocity_low = 1417;  // velocity range, same order
constexpr int velocity_high_fade = 1420;
constexpr int realtime_low = 1421;  // real-time controller range, same order
constexpr int realtime_high_fade = 1424;
constexpr int coarse_tune = 1425;
constexpr int fine_tune = 1426;
constexpr int chorus = 1427;
constexpr int chorus_width = 1428;
constexpr int layer_transpose = 1429;
constexpr int nontranspose = 1430;
constexpr int bend_range = 1431;
constexpr int glide_rate = 1432;
constexpr int glide_curve = 1433;
constexpr int layer_unused_1434 = 1434;
constexpr int sample_delay = 1435;
constexpr int sample_offset = 1436;
constexpr int solo_mode = 1437;
constexpr int assign_group = 1438;
constexpr int instrument_rom = 1439;
constexpr int filter_type = 1537;
constexpr int filter_frequency = 1538;
constexpr int filter_q = 1539;
constexpr int lfo1_rate = 1665;
constexpr int lfo1_shape = 1666;
constexpr int lfo1_delay = 1667;
constexpr int lfo1_variation = 1668;
constexpr int lfo1_sync = 1669;
constexpr int lfo2_rate = 1670;
constexpr int lfo2_shape = 1671;
constexpr int lfo2_delay = 1672;
constexpr int lfo2_variation = 1673;
constexpr int lfo2_sync = 1674;
constexpr int volume_envelope = 1793;  // mode, then six (rate, level) pairs
constexpr int filter_envelope = 1806;
constexpr int aux_envelope = 1819;
constexpr int envelope_stride = 13;  // ids from one envelope's mode to the next
constexpr int layer_unused_1832 = 1832;
constexpr int filter_envelope_repeat = 1833;
constexpr int aux_envelope_repeat = 1834;
constexpr int layer_cord_first = 1921;  // cord n: source 1921+3n, dest 1922+3n, amount 1923+3n
constexpr int layer_cord_count = 24;
constexpr int layer_cord_last = 1992;
constexpr int layer_last = 1992;

// Number of ids the widget registry holds per layer.
constexpr int id_count = 2000;
constexpr int layer_count = 4;

}  // namespace Param
