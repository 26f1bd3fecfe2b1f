/*
 * Holds the state of one token as independent values, with a getter and a setter for each. Nothing
 * is computed or checked here: a setter changes its one field and leaves related ones as they
 * were, so code that moves a token has to update the world position, the board address and the
 * flags itself. The fields are public too, so they can also change without passing through a
 * setter.
 */
#pragma once
#include <string>

namespace game {

// One token: where it stands (world point of its square and board address), its flags,
// how it is drawn when it shares a square, and its team. A plain record.
class Player {
public:
    // Gives a token with an empty name, zero positions and address, all flags false, shift
    // direction "none" and team 0.
    Player() = default;
    // Numbers and flags convert to one another implicitly, so two swapped arguments still compile;
    // check a call against this list position by position.
    Player(const std::string& name,
           float currentPositionX,
           float currentPositionY,
           int quadrant,
           int quadrantLineNumber,
           int quadrantLinePosition,
           bool isRunning,
           bool isCompeleted,
           bool isAtSafePoint,
           bool isAtStartPoint,
           float initialPositionX,
           float initialPositionY,
           bool isScaledDown,
           bool isRealigned,
           float realignedPositionX,
           float realignedPositionY,
           float shiftDistance,
           const std::string& shiftDirection,
           int team);

    // A reference to the field itself, not a copy: it shows later setName calls and must not
    // outlive the Player.
    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    float getCurrentPositionX() const { return currentPositionX; }
    void setCurrentPositionX(float value) { currentPositionX = value; }
    float getCurrentPositionY() const { return currentPositionY; }
    void setCurrentPositionY(float value) { currentPositionY = value; }
    float getInitialPositionX() const { return initialPositionX; }
    void setInitialPositionX(float value) { initialPositionX = value; }
    float getInitialPositionY() const { return initialPositionY; }
    void setInitialPositionY(float value) { initialPositionY = value; }
    int getQuadrant() const { return quadrant; }
    // The address is three separate numbers, so between this call and the setters for line number
    // and line position it can mix the old square with the new one.
    void setQuadrant(int value) { quadrant = value; }
    int getQuadrantLineNumber() const { return quadrantLineNumber; }
    void setQuadrantLineNumber(int value) { quadrantLineNumber = value; }
    int getQuadrantLinePosition() const { return quadrantLinePosition; }
    void setQuadrantLinePosition(int value) { quadrantLinePosition = value; }
    bool getIsRunning() const { return isRunning; }
    void setIsRunning(bool value) { isRunning = value; }
    bool getIsCompeleted() const { return isCompeleted; }
    void setIsCompeleted(bool value) { isCompeleted = value; }
    bool getIsAtSafePoint() const { return isAtSafePoint; }
    void setIsAtSafePoint(bool value) { isAtSafePoint = value; }
    bool getIsAtStartPoint() const { return isAtStartPoint; }
    void setIsAtStartPoint(bool value) { isAtStartPoint = value; }
    bool getHasActiveTurn() const { return hasActiveTurn; }
    void setHasActiveTurn(bool value) { hasActiveTurn = value; }
    bool getIsScaledDown() const { return isScaledDown; }
    void setIsScaledDown(bool value) { isScaledDown = value; }
    bool getIsRealigned() const { return isRealigned; }
    void setIsRealigned(bool value) { isRealigned = value; }
    const std::string& getShiftDirection() const { return shiftDirection; }
    void setShiftDirection(const std::string& value) { shiftDirection = value; }
    float getShiftDistance() const { return shiftDistance; }
    void setShiftDistance(float value) { shiftDistance = value; }
    float getRealignedPositionX() const { return realignedPositionX; }
    void setRealignedPositionX(float value) { realignedPositionX = value; }
    float getRealignedPositionY() const { return realignedPositionY; }
    void setRealignedPositionY(float value) { realignedPositionY = value; }
    int getTeam() const { return team; }
    void setTeam(int value) { team = value; }
    // Writes the same field as setIsAtSafePoint, and setAtStartPoint below the same one as
    // setIsAtStartPoint; either name has the same effect.
    void setAtSafePoint(bool value) { isAtSafePoint = value; }
    void setAtStartPoint(bool value) { isAtStartPoint = value; }

    std::string name = "";
    float currentPositionX = 0;
    float currentPositionY = 0;
    float initialPositionX = 0;
    float initialPositionY = 0;
    int quadrant = 0;
    int quadrantLineNumber = 0;
    int quadrantLinePosition = 0;
    bool isRunning = false;
    bool isCompeleted = false;
    bool isAtSafePoint = false;
    bool isAtStartPoint = false;
    // The one field the long constructor does not take.
    bool hasActiveTurn = false;
    bool isScaledDown = false;
    bool isRealigned = false;
    // Starts as the word "none" rather than empty, so a test for no shift by emptiness would miss
    // a default token.
    std::string shiftDirection = "none";
    float shiftDistance = 0;
    // Kept apart from currentPositionX and currentPositionY, so storing a realigned point does not
    // overwrite the token's current one.
    float realignedPositionX = 0;
    float realignedPositionY = 0;
    int team = 0;
};

}  // namespace game
