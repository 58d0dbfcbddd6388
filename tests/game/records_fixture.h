// A fresh town for the record tests: cleared save data, a town name and id,
// a fixed time, houses arranged player n to house n.
#pragma once
#include "m_common_data.h"
#include "m_home.h"
#include "m_npc_record.h"
#include "m_private.h"
#include "scripted_rand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        std::memcpy(Save_Get(land_name), "Ivra  ", 6);
        Save_Set(land_id, 0x3042);
        common_data.time.now_time = {0, 0, 12, 20, 4, 5, 2004};
        mHS_house_init();
        mHm_ClearAllHomeInfo();
        for (Private_info& p : Save_Get(private_info)) mPr_ClearPrivateInfo(&p);
        mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
        common_data.player_no = 0;
        common_data.now_private = nullptr;
    }
    void TearDown() override { common_data_init(); }

    static Personal_id pid(const char* name, const char* land, u16 player_id, u16 land_id) {
        Personal_id p;
        std::memcpy(p.player_name, name, 6);
        std::memcpy(p.land_name, land, 6);
        p.player_id = player_id;
        p.land_id = land_id;
        return p;
    }
    // Makes resident n a player of this town with the name, id and face.
    static Private_info& resident(s32 n, const char* name, u16 player_id, s8 face = 0) {
        Private_info& p = Save_Get(private_info)[n];
        p.personal_id = pid(name, "Ivra  ", player_id, 0x3042);
        p.face = face;
        return p;
    }
    static Animal_personal_id anm(u16 npc_id, const char* name, u8 name_id = 0, const char* land = "Ivra  ",
                                  u16 land_id = 0x3042) {
        Animal_personal_id a = {};
        a.npc_id = npc_id;
        a.land_id = land_id;
        std::memcpy(a.land_name, land, 6);
        std::memcpy(a.name, name, 6);
        a.name_id = name_id;
        a.looks = 0;
        return a;
    }
    // Moves a villager into record slot i with a house in block (bx, bz).
    static Animal_info& villager(s32 i, u16 npc_id, const char* name, u8 bx = 2, u8 bz = 2) {
        Animal_info& a = Save_Get(animals)[i];
        a.id = anm(npc_id, name);
        a.home_block_x = bx;
        a.home_block_z = bz;
        return a;
    }
};
