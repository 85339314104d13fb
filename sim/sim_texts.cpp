/*
 * Holds the wording of the service's messages in Turkish and English and picks the language from a
 * header value. languageOf() turns the header into a Language, and textOf() looks up the pair of
 * strings for a Text and returns the one in that language. There is no shared state, so the calls
 * need no order.
 */
#include "sim/sim_texts.h"

#include <string>

namespace merova::sim {

// rfind with position 0 tests the start of the string only, in lower case: "tr-TR" gives Turkish,
// while "en-US,tr" and an empty value give English.
Language languageOf(const std::string& contentLanguage) {
    return contentLanguage.rfind("tr", 0) == 0 ? Language::Turkish : Language::English;
}

QString textOf(Text text, Language language) {
    struct Pair {
        const char* tr;
        const char* en;
    };
    // The lambda is called on the spot so that pair can be const. The switch has no default, which
    // lets a compiler with switch warnings on point out a Text without a case.
    const Pair pair = [text]() -> Pair {
        switch (text) {
        case Text::LoginSucceeded:
            return {"Giriş başarılı.", "Signed in successfully."};
        case Text::InvalidCredentials:
            return {"E-posta adresi veya şifre hatalı.", "The e-mail address or the password is wrong."};
        case Text::Unauthorized:
            return {"Oturumunuz geçersiz veya süresi dolmuş, lütfen tekrar giriş yapınız.",
                    "Your session is invalid or has expired, please sign in again."};
        case Text::CameraNotFound:
            return {"Kamera bulunamadı.", "The camera was not found."};
        case Text::NotFound:
            return {"İstenen kaynak bulunamadı.", "The requested resource was not found."};
        case Text::BadRequest:
            return {"İstek geçersiz.", "The request is invalid."};
        case Text::BroadcastStarted:
            return {"Kamera yayını başlatıldı.", "The camera broadcast has been started."};
        case Text::BroadcastStopped:
            return {"Kamera yayını durduruldu.", "The camera broadcast has been stopped."};
        case Text::BroadcastAlreadyActive:
            return {"Kamera yayını zaten açık.", "The camera broadcast is already active."};
        case Text::BroadcastNotActive:
            return {"Kamera yayını zaten kapalı.", "The camera broadcast is not active."};
        case Text::CameraOffline:
            return {"Kamera servise bağlı değil, yayın başlatılamadı.",
                    "The camera is not connected to the service; the broadcast could not be started."};
        case Text::StopRecordingFirst:
            return {"Yayını durdurmadan önce kaydı durdurmalısınız.",
                    "You must stop the recording before stopping the broadcast."};
        case Text::RecordingStarted:
            return {"Kamera kaydı başlatıldı.", "The camera recording has been started."};
        case Text::RecordingStopped:
            return {"Kamera kaydı durduruldu.", "The camera recording has been stopped."};
        case Text::BroadcastRequiredForRecording:
            return {"Kayıt başlatmak için kamera yayını açık olmalıdır.",
                    "The camera broadcast must be active to start a recording."};
        case Text::NoRecordSubscription:
            return {"Bu kamera için kayıt aboneliği bulunmuyor.",
                    "This camera has no recording subscription."};
        case Text::RecordingAlreadyActive:
            return {"Kamera kaydı zaten açık.", "The camera recording is already active."};
        case Text::RecordingNotActive:
            return {"Kamera kaydı zaten kapalı.", "The camera recording is not active."};
        case Text::InvalidDay:
            return {"Gün \"ggAAyyyy\" biçiminde olmalıdır.", "The day must have the form \"ddMMyyyy\"."};
        case Text::InvalidClipTime:
            // In the Turkish pattern SS is the hour and dd the minute, while dd in the English one
            // is the day. Both describe the same digits: 5 March 2024, 14:30 is 050320241430.
            return {"Klip başlangıç ve bitişi \"ggAAyyyySSdd\" biçiminde olmalıdır.",
                    "The clip start and end must have the form \"ddMMyyyyHHmm\"."};
        case Text::ClipEndBeforeStart:
            return {"Klip bitişi başlangıcından sonra olmalıdır.", "The clip must end after it starts."};
        case Text::ClipTooLong:
            // The limit is written out in both strings, so a change of the limit means changing
            // both.
            return {"Klip süresi en fazla 3 saat olabilir.", "A clip can be at most 3 hours long."};
        case Text::ClipOutsideRecording:
            return {"Seçilen aralıkta kayıt bulunmuyor.", "There is no recording in the chosen range."};
        case Text::ClipCreated:
            return {"Klip oluşturma isteğiniz alındı, klip hazır olduğunda listede oynatılabilir.",
                    "Your clip request was received; the clip can be played from the list once it is ready."};
        case Text::ClipProcessing:
            // This and the next pair are bare state words, without the full stop that ends the
            // sentences above.
            return {"Hazırlanıyor", "Processing"};
        case Text::ClipReady:
            return {"Hazır", "Ready"};
        }
        // Reached only by a value with no case above; the result is then an empty string.
        return {"", ""};
    }();
    // The literals hold Turkish letters outside ASCII, so they must reach this call as UTF-8
    // bytes.
    return QString::fromUtf8(language == Language::Turkish ? pair.tr : pair.en);
}

} // namespace merova::sim
